/*
 * Puts the platform's library loader behind one set of functions, with a Windows body and a POSIX
 * body chosen at compile time. A handle from Open can be passed to Contains to learn whether an
 * address belongs to that library. HostDirectory works from an address too, that of a function
 * compiled into this file. Nothing here unloads a library.
 */
#include "KORDynamicLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>

namespace {
// Never called: only its address matters, since it lies in the same binary as this code and so
// leads HostDirectory to that binary's file.
void Anchor() {}
}  // namespace

bool KORDynamicLibrary::Exists(const std::string& path) {
  // Asks for the name only: opening it would wait for a writer when it is a FIFO.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

#if defined(_WIN32)

std::string KORDynamicLibrary::FileName(const std::string& name) { return name + ".dll"; }

void* KORDynamicLibrary::Open(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(module);
}

bool KORDynamicLibrary::Contains(void* handle, const void* address) {
  HMODULE owner = nullptr;
  // The flags make the second argument an address instead of a name and leave the module's
  // reference count alone, so there is nothing to release afterwards. An address outside every
  // module makes the call fail.
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &owner))
    return false;
  return reinterpret_cast<void*>(owner) == handle;
}

std::string KORDynamicLibrary::HostDirectory() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&Anchor), &self))
    return std::string();
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  // A path that does not fit is cut and reported with length MAX_PATH, so that length counts as
  // unknown too.
  if (length == 0 || length >= MAX_PATH) return std::string();
  std::string file(path, length);
  std::string::size_type slash = file.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

char KORDynamicLibrary::PathListSeparator() { return ';'; }

std::string KORDynamicLibrary::Join(const std::string& dir, const std::string& file) {
  return dir + "\\" + file;
}

#else

std::string KORDynamicLibrary::FileName(const std::string& name) { return "lib" + name + ".so"; }

void* KORDynamicLibrary::Open(const std::string& path, std::string& error) {
  // RTLD_NOW makes an unresolved symbol fail here, with a reason, and not at its first call;
  // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message when it returns it, so it is called once and the result kept.
    const char* reason = dlerror();
    error = reason ? reason : "dlopen failed";
  }
  return handle;
}

bool KORDynamicLibrary::Contains(void* handle, const void* address) {
  Dl_info info;
  struct link_map* map = nullptr;
  if (!dladdr(address, &info) || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return false;
  // Compares where the address's library starts in memory with the handle's load offset; the two
  // agree for a library linked at address 0, as shared libraries normally are.
  return reinterpret_cast<ElfW(Addr)>(info.dli_fbase) == map->l_addr;
}

std::string KORDynamicLibrary::HostDirectory() {
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&Anchor), &info) || !info.dli_fname) return std::string();
  std::string file(info.dli_fname);
  std::string::size_type slash = file.find_last_of('/');
  // "/opt/host/libx.so" gives "/opt/host"; a name without a slash gives the empty string.
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

char KORDynamicLibrary::PathListSeparator() { return ':'; }

std::string KORDynamicLibrary::Join(const std::string& dir, const std::string& file) {
  return dir + "/" + file;
}

#endif
