// The loaded image of a DLL as the Windows loader maps it: its sections and its export
// directory, read from the image in memory. Kept apart from the host's headers, which
// define their own IUnknown, GUID and HRESULT beside the platform's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace PeImage {

// Loads the DLL file name (searched beside the program first); null on failure.
void* Load(const char* fileName);

// A section of the image by name: where it was mapped and its size in memory, or a
// null start when the image has no such section.
struct Section {
  const unsigned char* start;
  std::size_t size;
};
Section FindSection(void* image, const char* name);

// Whether address lies inside the image.
bool Contains(void* image, const void* address);

// The address of the export named exactly name, or null.
const void* Export(void* image, const char* name);

// The names of every export of the image.
std::vector<std::string> ExportNames(void* image);

// The address of the one export whose name starts with prefix ("?Name@Class@@" for a
// member function in the Microsoft decoration); null when there is none or several.
const void* ExportStartingWith(void* image, const std::string& prefix);

}  // namespace PeImage
