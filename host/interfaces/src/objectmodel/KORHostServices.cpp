/*
 * Gives access to environment variables, a table of component factories by name, and a fatal exit.
 * Registration edits the table under its mutex; KORInstantiateComponent looks a factory up there,
 * calls it and queries the new object for the wanted interface.
 */
#include "KORHostServices.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "KORBaseUnknown.h"
#include "KORBaseUnknown_var.h"
#include "KORHostFaultHook.h"

namespace {

struct Factories {
  std::mutex mutex;
  std::map<std::string, KORComponentFactory> byName;
};

Factories& TheFactories() {
  // Never deleted, so static constructors and destructors elsewhere can still use the table.
  static Factories* const factories = new Factories;
  return *factories;
}

}  // namespace

const char* KORGetEnv(const char* name) {
  // A planned failure reads as an undefined variable.
  if (FAILED(KORHostFaults::Enter("KORGetEnv"))) return nullptr;
  return name ? std::getenv(name) : nullptr;
}

void KORRegisterComponentFactory(const char* name, KORComponentFactory factory) {
  Factories& f = TheFactories();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.byName[name] = factory;
}

void KORUnregisterComponentFactory(const char* name) {
  Factories& f = TheFactories();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.byName.erase(name);
}

HRESULT KORInstantiateComponent(const char* name, const IID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  HRESULT planned = KORHostFaults::Enter("KORInstantiateComponent");
  *out = nullptr;
  if (FAILED(planned)) return planned;
  KORComponentFactory factory = nullptr;
  {
    Factories& f = TheFactories();
    // The lock ends with this block, before the factory runs, so a factory may register or
    // instantiate components without deadlock.
    std::lock_guard<std::mutex> lock(f.mutex);
    auto it = f.byName.find(name ? name : "");
    if (it != f.byName.end()) factory = it->second;
  }
  if (!factory) return E_FAIL;
  // The handle gives back the factory's reference on return; after a successful query the caller's
  // reference in out remains.
  KORBaseUnknown_var object(KORAttach, factory());
  if (!object) return E_FAIL;
  return object->QueryInterface(iid, out);
}

void KORFatalError(const char* message, const char* detail1, const char* detail2,
                   const char* detail3, const char* file, int line) {
  std::fprintf(stderr, "fatal error: %s", message ? message : "");
  for (const char* detail : {detail1, detail2, detail3})
    if (detail) std::fprintf(stderr, " %s", detail);
  std::fprintf(stderr, " (%s:%d)\n", file ? file : "?", line);
  // Needed because _Exit runs no destructors or atexit handlers and may leave streams unflushed.
  std::fflush(stderr);
  std::_Exit(3);
}
