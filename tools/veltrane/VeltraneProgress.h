// VeltraneProgress: one line of progress on stderr while veltrane loads a large
// structure ("veltrane: reading big.json: 42%"), redrawn in place and erased when the
// work ends or fails, so that neither the answer's lines nor an error message follow a
// stale progress line. Silent unless stderr is a terminal. Not thread-safe: one owner
// draws (a STEP reader's worker calls are serialised by the reader).
#pragma once

#include <cstddef>
#include <string>

class VeltraneProgress {
 public:
  VeltraneProgress();
  ~VeltraneProgress();
  VeltraneProgress(const VeltraneProgress&) = delete;
  VeltraneProgress& operator=(const VeltraneProgress&) = delete;

  bool Enabled() const noexcept { return _enabled; }
  // Replaces the line by "veltrane: " followed by text (one line; control characters
  // are escaped).
  void Show(const std::string& text);
  // Erases the line, if one is shown.
  void Clear();

 private:
  bool _enabled;
  std::size_t _shown = 0;  // the length of the line on the terminal
};
