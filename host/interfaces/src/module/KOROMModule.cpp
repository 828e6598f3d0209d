/*
 * Loads module libraries by name and runs the registration functions in their tables, once per
 * name. Opening a library runs the constructors of its module objects, which only queue themselves
 * in the shared state. Load then takes from that queue the objects whose tables lie in the opened
 * library, walks each table and records the path and the number of calls under the module's name.
 * The queries read that record under the same lock as Load, so they wait while a load is under
 * way.
 */
#include "KOROMModule.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "KORDynamicLibrary.h"
#include "KORHostServices.h"

namespace {

struct LoadedModule {
  std::string path;
  int registrations = 0;
};

struct ModuleState {
  // Separate from loaderMutex because module constructors run inside Open while Load holds that
  // one; sharing a single non-recursive mutex would deadlock. Where both are held, loaderMutex is
  // taken first.
  std::mutex constructedMutex;             // taken by module constructors during a load
  std::vector<KOROMModule*> unregistered;  // module objects whose table was not walked yet
  std::mutex loaderMutex;
  // Keyed by the name given to Load and filled only after all registrations have succeeded.
  std::map<std::string, LoadedModule> loaded;
};

ModuleState& State() {
  // Made on first use, so a module object built during static initialization finds it ready, and
  // never destroyed, so the order of destruction at exit does not matter.
  static ModuleState* const state = new ModuleState;
  return *state;
}

// Lists the full paths to try, in order: the directories of KOR_MODULE_PATH, then the host's own.
// With ':' as separator, "a::b" gives a, b and the host directory.
std::vector<std::string> Candidates(const std::string& file) {
  std::vector<std::string> paths;
  if (const char* list = KORGetEnv("KOR_MODULE_PATH")) {
    std::string dirs(list);
    std::string::size_type begin = 0;
    while (begin <= dirs.size()) {
      std::string::size_type end = dirs.find(KORDynamicLibrary::PathListSeparator(), begin);
      if (end == std::string::npos) end = dirs.size();
      // Empty entries are skipped; Join would turn one into a path at the root of the file system.
      if (end > begin)
        paths.push_back(KORDynamicLibrary::Join(dirs.substr(begin, end - begin), file));
      begin = end + 1;
    }
  }
  std::string hostDir = KORDynamicLibrary::HostDirectory();
  if (!hostDir.empty()) paths.push_back(KORDynamicLibrary::Join(hostDir, file));
  return paths;
}

// Walks one module's table between its null markers and calls each registration
// function; each must hand back the module object's address.
bool RunRegistrations(KOROMModule* module, LoadedModule& record, std::string& error) {
  const KOROMModuleInfo& info = module->Info();
  // The markers must be readable nulls in the right order before the walk starts, since the loop
  // below relies on them as its bounds. One null entry serving as both start and end is an empty
  // table.
  if (!info.start || !info.end || info.end < info.start || *info.start || *info.end) {
    error = "the registration table is not framed by null markers";
    return false;
  }
  for (const KOROMRegistrationFunction* entry = info.start + 1; entry < info.end; ++entry) {
    // A null between the markers is passed over and does not end the walk.
    if (!*entry) continue;
    // Runs while Load holds loaderMutex, so a registration function must not call back into
    // KOROMModuleLoader on this thread.
    KOROMModule* answered = (*entry)();
    ++record.registrations;
    if (answered != module) {
      error = "a registration function handed back another module object";
      return false;
    }
  }
  return true;
}

}  // namespace

KOROMModule::KOROMModule(const KOROMModuleInfo& info) : _info(info) {
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.constructedMutex);
  state.unregistered.push_back(this);
}

HRESULT KOROMModuleLoader::Load(const char* name, KORString* error) {
  std::string reason;
  auto fail = [&](const std::string& why) {
    if (error) *error = KORString(why);
    return E_FAIL;
  };
  if (!name || !*name) return fail("no module name");
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.loaderMutex);
  // A repeated load succeeds at once and does not run the registrations again.
  if (state.loaded.count(name)) return S_OK;

  std::string file = KORDynamicLibrary::FileName(name);
  void* handle = nullptr;
  std::string path;
  std::string tried;  // the candidates that held no such file, for the error
  for (const std::string& candidate : Candidates(file)) {
    // Only an absent file moves the search on. One that exists but cannot be loaded ends it, so
    // its own reason reaches the caller instead of being hidden by a later candidate.
    if (!KORDynamicLibrary::Exists(candidate)) {
      tried += (tried.empty() ? "" : ", ") + candidate;
      continue;
    }
    handle = KORDynamicLibrary::Open(candidate, reason);
    if (!handle)
      return fail("cannot load module " + std::string(name) + " from " + candidate + ": " + reason);
    path = candidate;
    break;
  }
  if (!handle) {
    // A bare file name leaves the search to the system's own rules.
    handle = KORDynamicLibrary::Open(file, reason);
    if (!handle)
      return fail("cannot load module " + std::string(name) + ": no " +
                  (tried.empty() ? file + " in KOR_MODULE_PATH or beside the host" : tried) +
                  ", and " + file + " where the system looks: " + reason);
    // The system's choice is not looked up, so LoadedFrom answers the bare file name in this case.
    path = file;
  }

  std::vector<KOROMModule*> mine;
  {
    std::lock_guard<std::mutex> constructed(state.constructedMutex);
    auto& pending = state.unregistered;
    for (auto it = pending.begin(); it != pending.end();) {
      // The queue may also hold objects from other libraries, such as a dependency opened along
      // with this one. The address of the table tells them apart, and the others stay queued for a
      // Load of their own.
      if (KORDynamicLibrary::Contains(handle, (*it)->Info().start)) {
        mine.push_back(*it);
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (mine.empty()) return fail(path + " holds no module object");
  LoadedModule record;
  record.path = path;
  for (KOROMModule* module : mine)
    if (!RunRegistrations(module, record, reason)) return fail(path + ": " + reason);
  // Reached only when every table ran to its end; after a failure IsLoaded still answers false for
  // this name.
  state.loaded.emplace(name, record);
  return S_OK;
}

bool KOROMModuleLoader::IsLoaded(const char* name) {
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.loaderMutex);
  return name && state.loaded.count(name) != 0;
}

int KOROMModuleLoader::RegistrationCount(const char* name) {
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.loaderMutex);
  auto it = name ? state.loaded.find(name) : state.loaded.end();
  // 0 stands for an unknown or null name as well as for a loaded module whose tables were empty;
  // IsLoaded tells these apart.
  return it == state.loaded.end() ? 0 : it->second.registrations;
}

KORString KOROMModuleLoader::LoadedFrom(const char* name) {
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.loaderMutex);
  auto it = name ? state.loaded.find(name) : state.loaded.end();
  return it == state.loaded.end() ? KORString() : KORString(it->second.path);
}
