#include "KORPSTypeDictionary.h"

#include "KORHostFaultHook.h"
#include "KORPSTypes.h"

KORPSTypeDictionary::KORPSTypeDictionary() = default;

KORPSTypeDictionary::~KORPSTypeDictionary() = default;

HRESULT KORPSTypeDictionary::FindTypeByNames(const KORString& name, const KORString& package,
                                             KORIType_var& type) {
  type.Clear();
  HRESULT planned = KORHostFaults::Enter("KORITypeDictionary::FindTypeByNames");
  if (FAILED(planned)) return planned;
  // The dictionary hands its type over through the caller's handle, which casts it: one
  // query of the type, as the host's other answers make.
  const KORIType_var found = KORPSTypes::Find(name.CastToCharPtr(), package.CastToCharPtr());
  type = found;
  return !type ? E_FAIL : S_OK;
}

KORPSTypeDictionary* KORPSTypeDictionary::Instance() {
  // Kept for the process, so that no test sees it come or go.
  static KORPSTypeDictionary* const dictionary = new KORPSTypeDictionary;
  return dictionary;
}

namespace {
// Made when the host is loaded rather than at a first use inside a test's reference
// count comparison.
struct MakeAtLoad {
  MakeAtLoad() { KORPSTypeDictionary::Instance(); }
} makeAtLoad;
}  // namespace
