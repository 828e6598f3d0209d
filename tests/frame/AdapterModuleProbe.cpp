// Loads the adapter module through the host's module loader and prints what its
// registration put into the interface dictionary.
#include <cstdio>
#include <string>

#include "KORIPrdIterator.h"
#include "KORMetaClass.h"
#include "KOROMModule.h"

int main() {
  KORString error;
  if (FAILED(KOROMModuleLoader::Load("VeltraneAdapt", &error))) {
    std::fprintf(stderr, "adapter_module_probe: %s\n", error.CastToCharPtr());
    return 2;
  }
  std::printf("module VeltraneAdapt loaded from %s\n",
              KOROMModuleLoader::LoadedFrom("VeltraneAdapt").CastToCharPtr());
  std::printf("registration functions called: %d\n",
              KOROMModuleLoader::RegistrationCount("VeltraneAdapt"));
  const bool registered =
      KORFillDictionary::Find("KORPrdRepIteratorImpl", IID_KORIPrdIterator) != nullptr;
  std::printf("interface dictionary: KORPrdRepIteratorImpl implements KORIPrdIterator: %s\n",
              registered ? "yes" : "no");
  return registered ? 0 : 1;
}
