// KORKweInstanceAdapter: the host's base class of knowledgeware instances on top of a
// parameter publisher, with a plain default for each operation: no owner, no type, no
// attributes of its own, no editing (E_NOTIMPL). Objects handed back carry one
// reference for the caller. Stateless; an extension of a component.
#pragma once

#include "KORIInstance.h"
#include "KORIType.h"
#include "KORIValue.h"
#include "KORListVal.h"
#include "KORParmPublisherAdapter.h"
#include "KORUnicodeString.h"

typedef KORListVal<KORUnicodeString> KORListValKORUnicodeString;

class KOR_HOST_API KORKweInstanceAdapter : public KORParmPublisherAdapter {
 public:
  KORKweInstanceAdapter();
  ~KORKweInstanceAdapter() override;

  virtual void AdviseAttributeChanged(const KORUnicodeString& name);  // nothing
  // The instance that owns this one, or null: null.
  virtual KORIInstance* GetOwner() const;
  virtual KORIType_var GetType() const;                                           // empty
  virtual HRESULT Add(const KORUnicodeString& name, const KORIValue_var& value);  // E_NOTIMPL
  virtual HRESULT Remove(const KORUnicodeString& name);                           // E_NOTIMPL
  virtual HRESULT Rename(const KORUnicodeString& oldName,
                         const KORUnicodeString& newName);      // E_NOTIMPL
  virtual HRESULT AddTypeSupport(const KORIType_var& type);     // E_NOTIMPL
  virtual HRESULT RemoveTypeSupport(const KORIType_var& type);  // E_NOTIMPL
  // Appends the names of the attributes: E_NOTIMPL, nothing appended.
  virtual HRESULT List(KORListValKORUnicodeString& names) const;
  // The value of the attribute of that name, or null: null.
  virtual KORIValue* FindByName(const KORUnicodeString& name) const;
  virtual KORIValue* FindByNLSName(const KORUnicodeString& name) const;  // null
  virtual KORUnicodeString GetLogicalName() const;                       // empty
  virtual void SetLogicalName(const KORUnicodeString& name);             // nothing
  virtual KORBoolean IsPublic() const;                                   // TRUE
  // The object the instance stands for: the component's base object.
  virtual KORBaseUnknown_var GetRealObject() const;
};
