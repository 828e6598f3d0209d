// The file name of the module called name, as the loader looks for it on this system.
#pragma once

#include <string>

inline std::string ModuleFileName(const std::string& name) {
#if defined(_WIN32)
  return name + ".dll";
#else
  return "lib" + name + ".so";
#endif
}
