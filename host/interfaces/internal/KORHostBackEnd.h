// KORHostBackEnd: where the host's global services find the product structure behind
// them. The host's entry points (the PLM dictionary's listing, the navigation services,
// the type and parameter dictionaries, the knowledgeware instance adapter's defaults,
// the model provider collector) enter the host's fault hook themselves and then hand the
// work to the installed back end; the in-memory session installs one when it is loaded.
// Without a back end they answer as a host that holds no product structure.
//
// The back end is lent to the host: it must stay valid as long as it is installed.
// Installing and reading it are thread-safe.
#pragma once

#include "KORAttributeInfos.h"
#include "KORBaseUnknown.h"
#include "KORCkePLMTypeAttrServices.h"
#include "KORICkeObject.h"
#include "KORIParmDictionary.h"
#include "KORIType.h"
#include "KORITypeDictionary.h"
#include "KORKweInstanceAdapter.h"

class KORIVisitor;

class KORHostBackEnd {
 public:
  // KORCkePLMNavPublicServices::ListAttributesFromObject, after the host call is entered.
  virtual HRESULT ListAttributesFromObject(KORCkePLMTypeAttrServices::FilteringCriteria criterion,
                                           const KORICkeObject_var& object,
                                           KORListValKORAttributeInfos& list,
                                           unsigned char ownTypeOnly) = 0;
  // KORMBNavigationServices::FindOccurrenceInContext once its arguments are checked:
  // object and context are not null, occurrence is null.
  virtual HRESULT FindOccurrenceInContext(const KORBaseUnknown* object, KORBaseUnknown* context,
                                          KORBaseUnknown*& occurrence, const IID& iid) = 0;
  // The process's dictionaries, lent, or null when there is none.
  virtual KORIParmDictionary* ParmDictionary() = 0;
  virtual KORITypeDictionary* TypeDictionary() = 0;
  // Appends the names of the attributes of the object behind object; E_FAIL when it
  // holds none (it is no object of the product structure).
  virtual HRESULT ListAttributeNames(const KORBaseUnknown* object,
                                     KORListValKORUnicodeString& names) = 0;
  // The knowledgeware type of components of componentType, or an empty handle.
  virtual KORIType_var OwnTypeOf(const char* componentType) = 0;
  // Hands visitor each provider of kind registered for object's component type chain
  // that answers iid (KORICollectProviders::AppendProviders).
  virtual HRESULT HandProviders(const KORBaseUnknown* object, const char* kind, const IID& iid,
                                KORIVisitor* visitor) = 0;

  // Installs backEnd (null: none) in place of the one installed before.
  static KOR_HOST_API void Install(KORHostBackEnd* backEnd) noexcept;
  // The installed back end, or null.
  static KOR_HOST_API KORHostBackEnd* Installed() noexcept;

 protected:
  KORHostBackEnd() = default;
  KORHostBackEnd(const KORHostBackEnd&) = default;
  KORHostBackEnd& operator=(const KORHostBackEnd&) = default;
  ~KORHostBackEnd() = default;
};
