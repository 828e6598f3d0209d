// KORAttributeInfos: the knowledgeware description of one attribute of a type, as the
// PLM dictionary service lists it: the attribute's type (empty when the dictionary
// does not know it), its name, and whether it is mandatory and writable. A plain
// value; the type handle holds one reference.
#pragma once

#include <utility>

#include "KORIType.h"
#include "KORListVal.h"
#include "KORTypes.h"
#include "KORUnicodeString.h"

class KORAttributeInfos {
 public:
  KORAttributeInfos() = default;
  KORAttributeInfos(KORIType_var type, KORUnicodeString name, KORBoolean mandatory,
                    KORBoolean writable)
      : _type(std::move(type)),
        _name(std::move(name)),
        _mandatory(mandatory),
        _writable(writable) {}

  KORIType_var Type() const { return _type; }
  KORUnicodeString Name() const { return _name; }
  KORBoolean IsMandatory() const noexcept { return _mandatory; }
  KORBoolean IsWritable() const noexcept { return _writable; }

 private:
  KORIType_var _type;
  KORUnicodeString _name;
  KORBoolean _mandatory = FALSE;
  KORBoolean _writable = FALSE;
};

typedef KORListVal<KORAttributeInfos> KORListValKORAttributeInfos;
