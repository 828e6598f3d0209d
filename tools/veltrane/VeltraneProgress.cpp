/*
 * Keeps one status line on stderr by returning to the start of the line and writing over the old
 * text. The length in _shown links the calls: Show uses it to blank out leftovers, and Clear,
 * which the destructor also calls, to erase the line.
 */
#include "VeltraneProgress.h"

#include <cstdio>

#include "PSText.h"

#if defined(_WIN32)
#include <io.h>
#define VELTRANE_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define VELTRANE_ISATTY(fd) isatty(fd)
#endif

VeltraneProgress::VeltraneProgress() : _enabled(VELTRANE_ISATTY(2) != 0) {}

VeltraneProgress::~VeltraneProgress() { Clear(); }

void VeltraneProgress::Show(const std::string& text) {
  if (!_enabled) return;
  const std::string line = "veltrane: " + PSText::Escaped(text);
  // Blanks over what is left of a longer line before.
  const std::size_t pad = _shown > line.size() ? _shown - line.size() : 0;
  std::fprintf(stderr, "\r%s%*s", line.c_str(), static_cast<int>(pad), "");
  // The blanks leave the cursor beyond the text; writing the line again puts it back at the end.
  if (pad) std::fprintf(stderr, "\r%s", line.c_str());
  std::fflush(stderr);
  _shown = line.size();
}

void VeltraneProgress::Clear() {
  if (!_enabled || _shown == 0) return;
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(_shown), "");
  std::fflush(stderr);
  _shown = 0;
}
