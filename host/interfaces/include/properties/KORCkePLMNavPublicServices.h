// KORCkePLMNavPublicServices: the PLM dictionary's navigation services. The host
// lists an object's attributes from the attribute schema of its component type
// (KORAttributeDictionary).
#pragma once

#include "KORAttributeInfos.h"
#include "KORCkePLMTypeAttrServices.h"
#include "KORHostExport.h"
#include "KORICkeObject.h"

class KOR_HOST_API KORCkePLMNavPublicServices {
 public:
  // Appends to list the descriptions of the object's attributes that meet criterion,
  // those of the base types first, each type's in the order of declaration. With
  // ownTypeOnly non-zero, only the attributes declared on the object's own component
  // type. E_INVALIDARG for an empty object or one that is no object of a session,
  // E_FAIL for an unknown criterion; nothing is appended then.
  static HRESULT ListAttributesFromObject(KORCkePLMTypeAttrServices::FilteringCriteria criterion,
                                          const KORICkeObject_var& object,
                                          KORListValKORAttributeInfos& list,
                                          unsigned char ownTypeOnly);
};
