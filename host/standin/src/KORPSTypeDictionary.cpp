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
  type = KORPSTypes::Find(name.CastToCharPtr(), package.CastToCharPtr());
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
