// Module objects and the module loader.
//
// A module library holds a registration table: null, one entry per registration
// function, null. Its static initialiser constructs one KOROMModule from the bounds of
// that table (the addresses of the two null markers). The loader loads the library,
// walks the table of each module object that the load constructed and calls each
// registration function, which must hand back its module object's address.
#pragma once

#include "KORTypes.h"
#include "KORUnicodeString.h"

class KOROMModule;
typedef KOROMModule* (*KOROMRegistrationFunction)();

struct KOROMModuleInfo {
  const KOROMRegistrationFunction* start;  // the start marker
  const KOROMRegistrationFunction* end;    // the end marker
};

class KOR_HOST_API KOROMModule {
 public:
  explicit KOROMModule(const KOROMModuleInfo& info);
  KOROMModule(const KOROMModule&) = delete;
  KOROMModule& operator=(const KOROMModule&) = delete;
  const KOROMModuleInfo& Info() const noexcept { return _info; }

 private:
  KOROMModuleInfo _info;
};

class KOR_HOST_API KOROMModuleLoader {
 public:
  // Loads the module library called name (`lib<name>.so`, or `<name>.dll` on Windows) and
  // runs its registrations once. The library is searched in the directories of the
  // environment variable KOR_MODULE_PATH, then beside the host library, then where the
  // system looks. Loading a loaded module again does nothing and succeeds.
  // On failure, returns E_FAIL and, when error is given, says why.
  static HRESULT Load(const char* name, KORString* error = nullptr);
  static bool IsLoaded(const char* name);
  // How many registration functions the loader has called for the named module.
  static int RegistrationCount(const char* name);
  // The file the named module was loaded from, empty when it is not loaded.
  static KORString LoadedFrom(const char* name);
};
