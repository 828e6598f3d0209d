/*
 * Holds a type's name and package as plain strings and builds a new KORUnicodeString for each
 * getter call, or a default one when KORHostFaults::Enter reports a failure.
 */
#include "KORPSType.h"

#include "KORHostFaultHook.h"

KORPSType::KORPSType(std::string name, std::string package)
    : _name(std::move(name)), _package(std::move(package)) {}

KORPSType::~KORPSType() = default;

KORUnicodeString KORPSType::Name() const {
  if (FAILED(KORHostFaults::Enter("KORIType::Name"))) return KORUnicodeString();
  return KORUnicodeString(_name);
}

KORUnicodeString KORPSType::PackageName() const {
  if (FAILED(KORHostFaults::Enter("KORIType::PackageName"))) return KORUnicodeString();
  return KORUnicodeString(_package);
}
