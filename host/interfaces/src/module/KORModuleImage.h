// What the loader reads of a module's file before it lets the system load it: whether
// the file is a whole shared library of this platform's format (ELF, or PE on Windows),
// how many module frames it holds, and the stamp of what it was built for. A file that
// the system's loader would hang on (a FIFO), crash on (a library cut short, which the
// system maps past its end) or refuse with a bare number is told in words instead.
// Reads the file only; never runs any of it. Thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "KOROMModule.h"

class KORModuleImage {
 public:
  // Reads the file at path; false, with why in error, when it is not a whole library of
  // this platform's format.
  bool Read(const std::string& path, std::string& error);

  // Whether the file holds the registration table's section ("vrkom").
  bool HasTable() const noexcept { return _hasTable; }
  // How many stamps the file holds: one per module frame.
  std::uint64_t Frames() const noexcept { return _frames; }
  // The first stamp (valid when Frames() > 0).
  const KOROMModuleStamp& Stamp() const noexcept { return _stamp; }

  // Why a module of this image cannot be loaded by this host, or empty when it can: no
  // frame, two frames, a frame without a stamp, another major version, another ABI.
  std::string Refusal() const;

 private:
  bool _hasTable = false;
  std::uint64_t _frames = 0;
  KOROMModuleStamp _stamp{};
};
