#include "KORPSParmDictionary.h"

#include "KORHostFaultHook.h"
#include "KORPSTypes.h"

KORPSParmDictionary::KORPSParmDictionary() {
  for (const char* type : {"Boolean", "Integer", "Real", "String"})
    KORPSTypes::Declare(type, "Standard");
}

KORPSParmDictionary::~KORPSParmDictionary() = default;

KORIType_var KORPSParmDictionary::GetFlaggedType() {
  if (FAILED(KORHostFaults::Enter("KORIParmDictionary::GetFlaggedType"))) return KORIType_var();
  return KORPSTypes::Find("Boolean", "Standard");
}

KORPSParmDictionary* KORPSParmDictionary::Instance() {
  // Kept for the process, so that no test sees it come or go.
  static KORPSParmDictionary* const dictionary = new KORPSParmDictionary;
  return dictionary;
}

namespace {
// Made when the host is loaded rather than at a first use inside a test's reference
// count comparison.
struct MakeAtLoad {
  MakeAtLoad() { KORPSParmDictionary::Instance(); }
} makeAtLoad;
}  // namespace
