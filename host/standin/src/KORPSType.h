// KORPSType: the host's KORIType, a standalone object that the type registry makes
// once per (name, package).
#pragma once

#include <string>

#include "KORIType.h"

class KORPSType : public KORIType {
 public:
  KORPSType(std::string name, std::string package);
  ~KORPSType() override;

  KORUnicodeString Name() const override;
  KORUnicodeString PackageName() const override;

 private:
  std::string _name;
  std::string _package;
};
