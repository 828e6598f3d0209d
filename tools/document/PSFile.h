// PSFile: the file side of a product structure: reading a whole file, and replacing a
// file atomically. Stateless; thread-safe for different paths.
#pragma once

#include <string>

class PSFile {
 public:
  // The file's bytes. Throws ProductStructureError naming the file and the system's
  // reason when it cannot be read (missing, a directory, no permission), or when it is a
  // pipe or a device that gives more than PSInput::kStreamLimit bytes.
  static std::string Read(const std::string& path);

  // Writes text to a new temporary file in path's folder, flushes it to disk and
  // renames it onto path, so that path holds either its old content or all of text,
  // never a part. On failure the temporary file is removed, path is as it was, and
  // ProductStructureError says why.
  static void WriteAtomically(const std::string& path, const std::string& text);
};
