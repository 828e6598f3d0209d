#include "KOROMModule.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "KORComponent.h"
#include "KORDynamicLibrary.h"
#include "KORHostServices.h"
#include "KORModuleImage.h"
#include "KORPLMCoreTypes.h"
#include "KORTypeDeclarations.h"

namespace {

struct LoadedModule {
  std::string path;
  int registrations = 0;
  std::vector<std::string> declared;  // the types its registrations declared, once each
};

struct ModuleState {
  std::mutex constructedMutex;             // taken by module constructors during a load
  std::vector<KOROMModule*> unregistered;  // module objects whose table was not walked yet
  std::mutex loaderMutex;
  std::map<std::string, LoadedModule> loaded;
  // Modules refused once, with the reason: the library may be mapped and its install
  // function half run, so a second load gives the same answer rather than another one.
  std::map<std::string, std::string> refused;
};

ModuleState& State() {
  // Made on first use, so a module object built during static initialization finds it ready, and
  // never destroyed, so the order of destruction at exit does not matter.
  static ModuleState* const state = new ModuleState;
  return *state;
}

// The paths where the loader looks for file, in order, each once: a folder that is both
// on KOR_MODULE_PATH and the host's own is tried, and named in an error, once.
std::vector<std::string> Candidates(const std::string& file) {
  std::vector<std::string> paths;
  const auto add = [&paths](std::string path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
      paths.push_back(std::move(path));
  };
  if (const char* list = KORGetEnv("KOR_MODULE_PATH")) {
    std::string dirs(list);
    std::string::size_type begin = 0;
    while (begin <= dirs.size()) {
      std::string::size_type end = dirs.find(KORDynamicLibrary::PathListSeparator(), begin);
      if (end == std::string::npos) end = dirs.size();
      if (end > begin) add(KORDynamicLibrary::Join(dirs.substr(begin, end - begin), file));
      begin = end + 1;
    }
  }
  std::string hostDir = KORDynamicLibrary::HostDirectory();
  if (!hostDir.empty()) add(KORDynamicLibrary::Join(hostDir, file));
  return paths;
}

// Calls one registration function; false, with why in error, when it throws. A module's
// install function runs the module author's code: what it throws ends the load, not the
// process. Memory running out is no fault of the module and goes on to the caller.
bool Register(KOROMRegistrationFunction function, KOROMModule*& answered, std::string& error) {
  try {
    answered = function();
    return true;
  } catch (const std::bad_alloc&) {
    throw;  // memory ran out: the process's fault to report, not the module's
  } catch (const std::exception& e) {
    error = std::string("its install function threw: ") + e.what();
  } catch (...) {
    error = "its install function threw an exception that is no std::exception";
  }
  return false;
}

// Walks one module's table between its null markers and calls each registration
// function; each must hand back the module object's address.
bool RunRegistrations(KOROMModule* module, LoadedModule& record, std::string& error) {
  const KOROMModuleInfo& info = module->Info();
  if (!info.start || !info.end || info.end < info.start || *info.start || *info.end) {
    error = "the registration table is not framed by null markers";
    return false;
  }
  for (const KOROMRegistrationFunction* entry = info.start + 1; entry < info.end; ++entry) {
    if (!*entry) continue;
    KOROMModule* answered = nullptr;
    if (!Register(*entry, answered, error)) return false;
    ++record.registrations;
    if (answered != module) {
      error = "a registration function handed back another module object";
      return false;
    }
  }
  return true;
}

// Whether the host or a loaded module declares type: the host's base types are the
// host's own, whether or not its services were started.
bool Declared(const std::string& type) {
  for (const char* base : {KORPLMCoreTypes::kReference, KORPLMCoreTypes::kInstance,
                           KORPLMCoreTypes::kRepReference, KORPLMCoreTypes::kRepInstance})
    if (type == base) return true;
  return KORExtensionDictionary::IsDeclared(type.c_str());
}

// The first type that the registrations declared under a parent that nobody declares, as
// a reason; empty when every parent is declared.
std::string UndeclaredParent(const std::vector<std::pair<std::string, std::string>>& declared) {
  for (const auto& [type, parent] : declared)
    if (!parent.empty() && !Declared(parent))
      return "it declares the type \"" + type + "\" under \"" + parent +
             "\", which neither the host nor a loaded module declares (a misspelt parent, or "
             "a module to load first)";
  return std::string();
}

// The module objects that loading handle constructed, taken from the pending ones.
std::vector<KOROMModule*> ModulesOf(ModuleState& state, void* handle) {
  std::vector<KOROMModule*> mine;
  std::lock_guard<std::mutex> constructed(state.constructedMutex);
  auto& pending = state.unregistered;
  for (auto it = pending.begin(); it != pending.end();) {
    if (KORDynamicLibrary::Contains(handle, (*it)->Info().start)) {
      mine.push_back(*it);
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  return mine;
}

// Checks what the module object says of itself, as the file's stamp did.
std::string ObjectRefusal(const std::vector<KOROMModule*>& mine) {
  if (mine.empty())
    return "it holds no module object: one source of a module ends with "
           "KOR_MODULE_FRAME(InstallFunction); (KORModuleFrame.h)";
  if (mine.size() > 1)
    return "it holds " + std::to_string(mine.size()) +
           " module frames: KOR_MODULE_FRAME appears once in a module, in one of its sources";
  if (!mine.front()->Stamp())
    return "its frame carries no stamp of the host it was built for (the frame of an older "
           "host): rebuild it against this one";
  return std::string();
}

}  // namespace

KOROMModule::KOROMModule(const KOROMModuleInfo& info, const KOROMModuleStamp& stamp)
    : _info(info), _stamp(&stamp) {
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.constructedMutex);
  state.unregistered.push_back(this);
}

KOROMModule::KOROMModule(const KOROMModuleInfo& info) : _info(info), _stamp(nullptr) {
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.constructedMutex);
  state.unregistered.push_back(this);
}

HRESULT KOROMModuleLoader::Load(const char* name, KORString* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = KORString(why);
    return E_FAIL;
  };
  if (!name || !*name) return fail("no module name");
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.loaderMutex);
  if (state.loaded.count(name)) return S_OK;
  auto refused = state.refused.find(name);
  if (refused != state.refused.end()) return fail(refused->second);
  auto refuse = [&](const std::string& why) {
    state.refused.emplace(name, why);
    return fail(why);
  };

  std::string reason;
  const std::string file = KORDynamicLibrary::FileName(name);
  void* handle = nullptr;
  std::string path;
  std::string tried;  // the candidates that held no such file, for the error
  for (const std::string& candidate : Candidates(file)) {
    if (!KORDynamicLibrary::Exists(candidate)) {
      tried += (tried.empty() ? "" : ", ") + candidate;
      continue;
    }
    const std::string from = "cannot load module " + std::string(name) + " from " + candidate;
    // The file is read before the system loads it: what the system would hang or crash
    // on, or refuse with a bare number, is told here in words.
    KORModuleImage image;
    if (!image.Read(candidate, reason)) return fail(from + ": " + reason);
    reason = image.Refusal();
    if (!reason.empty()) return fail(from + ": " + reason);
    handle = KORDynamicLibrary::Open(candidate, reason);
    if (!handle) return fail(from + ": " + reason);
    path = candidate;
    break;
  }
  if (!handle) {
    handle = KORDynamicLibrary::Open(file, reason);
    if (!handle)
      return fail("cannot load module " + std::string(name) + ": no " +
                  (tried.empty() ? file + " in KOR_MODULE_PATH or beside the host" : tried) +
                  ", and " + file + " where the system looks: " + reason);
    path = file;
  }

  // From here on the module's code has run (its static initialisers) or runs (its
  // registrations): a refusal is final for this process.
  const std::vector<KOROMModule*> mine = ModulesOf(state, handle);
  const std::string at = "cannot load module " + std::string(name) + " from " + path + ": ";
  reason = ObjectRefusal(mine);
  if (!reason.empty()) return refuse(at + reason);
  LoadedModule record;
  record.path = path;
  std::vector<std::pair<std::string, std::string>> declared;
  bool registered = false;
  {
    // Recording stops however the registrations end.
    struct Recording {
      Recording() { KORTypeDeclarations::Begin(); }
      ~Recording() { KORTypeDeclarations::End(); }
      std::vector<std::pair<std::string, std::string>> Taken() {
        return KORTypeDeclarations::End();
      }
    } recording;
    registered = RunRegistrations(mine.front(), record, reason);
    declared = recording.Taken();
  }
  if (!registered) return refuse(at + reason);
  reason = UndeclaredParent(declared);
  if (!reason.empty()) return refuse(at + reason);
  for (const auto& declaration : declared)
    if (std::find(record.declared.begin(), record.declared.end(), declaration.first) ==
        record.declared.end())
      record.declared.push_back(declaration.first);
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

KORListVal<KORString> KOROMModuleLoader::DeclaredTypes(const char* name) {
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.loaderMutex);
  KORListVal<KORString> types;
  auto it = name ? state.loaded.find(name) : state.loaded.end();
  if (it != state.loaded.end())
    for (const std::string& type : it->second.declared) types.Append(KORString(type));
  return types;
}
