// The one place that calls the operating system's loader.
#pragma once

#include <string>

namespace KORDynamicLibrary {
// The file name of the module library called name on this platform.
std::string FileName(const std::string& name);
// Loads the library at path; null and a reason in error on failure.
void* Open(const std::string& path, std::string& error);
// Whether address lies inside the library that Open returned as handle.
bool Contains(void* handle, const void* address);
// Whether something (a file, a directory, ...) stands at path.
bool Exists(const std::string& path);
// The directory that holds the host library, empty when unknown.
std::string HostDirectory();
// dir and file joined with the platform's directory separator.
std::string Join(const std::string& dir, const std::string& file);
// The separator of directory lists in environment variables.
char PathListSeparator();
}  // namespace KORDynamicLibrary
