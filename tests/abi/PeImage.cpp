#include "PeImage.h"

#include <windows.h>

#include <cstring>

namespace PeImage {
namespace {

const unsigned char* Base(void* image) { return static_cast<const unsigned char*>(image); }

// The DOS header at the base gives the offset of the NT headers in e_lfanew. The cast assumes a
// 64-bit image.
const IMAGE_NT_HEADERS64* Headers(void* image) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(Base(image));
  return reinterpret_cast<const IMAGE_NT_HEADERS64*>(Base(image) + dos->e_lfanew);
}

}  // namespace

void* Load(const char* fileName) { return LoadLibraryA(fileName); }

Section FindSection(void* image, const char* name) {
  const IMAGE_NT_HEADERS64* nt = Headers(image);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    // A name of exactly eight characters has no terminator in the header, hence the ninth, zeroed
    // byte. A longer name never matches.
    char sectionName[IMAGE_SIZEOF_SHORT_NAME + 1] = {};
    std::memcpy(sectionName, section->Name, IMAGE_SIZEOF_SHORT_NAME);
    if (std::strcmp(sectionName, name) == 0)
      return {Base(image) + section->VirtualAddress, section->Misc.VirtualSize};
  }
  return {nullptr, 0};
}

bool Contains(void* image, const void* address) {
  const auto* at = static_cast<const unsigned char*>(address);
  // The range is half open: the address just past SizeOfImage is outside.
  return at >= Base(image) && at < Base(image) + Headers(image)->OptionalHeader.SizeOfImage;
}

const void* Export(void* image, const char* name) {
  FARPROC address = GetProcAddress(static_cast<HMODULE>(image), name);
  const void* data = nullptr;
  static_assert(sizeof data == sizeof address, "code and data pointers have one size");
  // The bits are copied because a function pointer has no portable cast to a data pointer; a
  // failed lookup stays null.
  std::memcpy(&data, &address, sizeof data);
  return data;
}

std::vector<std::string> ExportNames(void* image) {
  std::vector<std::string> result;
  const IMAGE_DATA_DIRECTORY& directory =
      Headers(image)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.Size == 0) return result;
  const unsigned char* base = Base(image);
  const auto* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i)
    result.emplace_back(reinterpret_cast<const char*>(base + names[i]));
  return result;
}

const void* ExportStartingWith(void* image, const std::string& prefix) {
  const IMAGE_DATA_DIRECTORY& directory =
      Headers(image)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.Size == 0) return nullptr;
  const unsigned char* base = Base(image);
  const auto* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
  const auto* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
  const void* found = nullptr;
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    const char* name = reinterpret_cast<const char*>(base + names[i]);
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
    if (found) return nullptr;
    found = base + functions[ordinals[i]];
  }
  return found;
}

}  // namespace PeImage
