// Module objects and the module loader.
//
// A module library holds a registration table: null, one entry per registration
// function, null. Its static initialiser constructs one KOROMModule from the bounds of
// that table (the addresses of the two null markers). The loader loads the library,
// walks the table of each module object that the load constructed and calls each
// registration function, which must hand back its module object's address.
//
// Beside its table, a module carries the stamp of what it was built for: the host's
// version and the C++ ABI of its compiler. The stamp sits in a read-only section of its
// own ("vrkabi", no relocation in it), so that the loader reads it from the file before
// it lets the system load anything: a module of another major version or another ABI is
// refused naming both, rather than failing inside the system's loader or at run time.
#pragma once

#include <cstdint>

#include "KORListVal.h"
#include "KORTypes.h"
#include "KORUnicodeString.h"

// The host's version: a module built against another major version is not loaded.
#define KOR_HOST_VERSION_MAJOR 0
#define KOR_HOST_VERSION_MINOR 1
// The C++ ABI family of the compiler: MSVC for the Microsoft ABI (MSVC, clang-cl, clang
// for *-windows-msvc), GNU for the Itanium ABI (g++, clang++, mingw-w64).
#if defined(_MSC_VER)
#define KOR_HOST_CXX_ABI "MSVC"
#else
#define KOR_HOST_CXX_ABI "GNU"
#endif

class KOROMModule;
typedef KOROMModule* (*KOROMRegistrationFunction)();

// The bounds of a module's registration table: the addresses of its two null markers.
struct KOROMModuleInfo {
  const KOROMRegistrationFunction* start;  // the start marker
  const KOROMRegistrationFunction* end;    // the end marker
};

// What a module was built for, as its frame writes it: 24 bytes, the same on every
// platform, so that the loader can read a module of any platform's build.
struct KOROMModuleStamp {
  char magic[8];  // kMagic
  std::uint32_t hostMajor;
  std::uint32_t hostMinor;
  char abi[8];  // KOR_HOST_CXX_ABI, padded with NUL
  static constexpr char kMagic[8] = {'K', 'O', 'R', 'S', 'T', 'A', 'M', 'P'};
};
static_assert(sizeof(KOROMModuleStamp) == 24, "the stamp's layout is fixed");

// A module object, built from its table and stamp when the module's library is loaded.
class KOR_HOST_API KOROMModule {
 public:
  // A module of this host's frame: the table's bounds and the stamp beside it.
  KOROMModule(const KOROMModuleInfo& info, const KOROMModuleStamp& stamp);
  // A module of a frame that carries no stamp (an older host's): the loader refuses it.
  explicit KOROMModule(const KOROMModuleInfo& info);
  KOROMModule(const KOROMModule&) = delete;
  KOROMModule& operator=(const KOROMModule&) = delete;
  const KOROMModuleInfo& Info() const noexcept { return _info; }
  // The stamp, or null for a frame without one.
  const KOROMModuleStamp* Stamp() const noexcept { return _stamp; }

 private:
  KOROMModuleInfo _info;
  const KOROMModuleStamp* _stamp;
};

// The host's module loader: loads a module library by name and runs its registrations.
class KOR_HOST_API KOROMModuleLoader {
 public:
  // Loads the module library called name (`lib<name>.so`, or `<name>.dll` on Windows) and
  // runs its registrations once. The library is searched in the directories of the
  // environment variable KOR_MODULE_PATH, then beside the host library, then where the
  // system looks. Loading a loaded module again does nothing and succeeds.
  // Before the system loads a file, the loader reads it: a directory, a FIFO or another
  // file that is no library, a library cut short, one without a frame or with two, and
  // one stamped for another major version of the host or another C++ ABI are refused.
  // After the registrations, a type that the module declared under a parent that neither
  // the host nor a loaded module declares is refused naming both; so is an install
  // function that throws, naming what it threw. A module refused once is refused again
  // with the same reason.
  // On failure, returns E_FAIL and, when error is given, says why.
  static HRESULT Load(const char* name, KORString* error = nullptr);
  static bool IsLoaded(const char* name);
  // How many registration functions the loader has called for the named module.
  static int RegistrationCount(const char* name);
  // The file the named module was loaded from, empty when it is not loaded.
  static KORString LoadedFrom(const char* name);
  // The types that the named module's registrations declared, in the order of their first
  // declaration; none when it is not loaded (or declared none).
  static KORListVal<KORString> DeclaredTypes(const char* name);
};
