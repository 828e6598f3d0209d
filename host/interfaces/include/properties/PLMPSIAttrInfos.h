// PLMPSIAttrInfos: the property layer's description of one attribute of an object:
// its type, its name, the name to display (empty: the property layer shows the name)
// and four flags. A plain value; the type handle holds one reference.
#pragma once

#include "KORIType.h"
#include "KORListVal.h"
#include "KORTypes.h"
#include "KORUnicodeString.h"

class PLMPSIAttrInfos {
 public:
  PLMPSIAttrInfos() = default;
  // mandatory: a value is required. extension: listed under the extension attributes
  // of the object. writable: the property layer lets the user change it. flagged: the
  // attribute is of the parameter dictionary's flagged type, shown as a check box.
  PLMPSIAttrInfos(const KORIType_var& type, const KORUnicodeString& name,
                  const KORUnicodeString& displayName, KORBoolean mandatory, KORBoolean extension,
                  KORBoolean writable, KORBoolean flagged)
      : _type(type),
        _name(name),
        _displayName(displayName),
        _mandatory(mandatory),
        _extension(extension),
        _writable(writable),
        _flagged(flagged) {}

  const KORIType_var& GetType() const noexcept { return _type; }
  const KORUnicodeString& GetName() const noexcept { return _name; }
  const KORUnicodeString& GetDisplayName() const noexcept { return _displayName; }
  KORBoolean IsMandatory() const noexcept { return _mandatory; }
  KORBoolean IsExtension() const noexcept { return _extension; }
  KORBoolean IsWritable() const noexcept { return _writable; }
  KORBoolean IsFlagged() const noexcept { return _flagged; }

 private:
  KORIType_var _type;
  KORUnicodeString _name;
  KORUnicodeString _displayName;
  KORBoolean _mandatory = FALSE;
  KORBoolean _extension = FALSE;
  KORBoolean _writable = FALSE;
  KORBoolean _flagged = FALSE;
};

typedef KORListVal<PLMPSIAttrInfos> KORListValPLMPSIAttrInfos;
