/*
 * Checks the two ends of a STEP file's text and leaves what lies between them to the caller. Start
 * matches the opening magic and yields the offsets to go on from; CheckAfterEnd takes the offset
 * past the end marker and walks the rest one data region at a time, letting go of long stretches
 * as it passes them. Both report a broken frame by throwing ProductStructureError.
 */
#include "StepFrame.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "ProductStructure.h"

namespace {

constexpr char kStepMagic[] = "ISO-10303-21;";
constexpr char kStepEnd[] = "END-ISO-10303-21;";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
// How much of a long run of padding is read before what it has passed is let go.
constexpr std::size_t kReleaseEvery = std::size_t(64) << 20;

bool Padding(char c) {
  return c == '\0' || c == '\x1A' || std::isspace(static_cast<unsigned char>(c));
}

[[noreturn]] void TextAfterEnd(const std::string& origin) {
  throw ProductStructureError::At(
      origin, std::string("text after the end of the STEP file (after \"") + kStepEnd +
                  "\"), other than blanks and comments");
}

// The first byte at or after at, before end, that is not a NUL: NUL padding is read a
// word at a time.
const char* SkipNul(const char* at, const char* end) {
  while (at < end && (reinterpret_cast<std::uintptr_t>(at) & 7) != 0 && *at == '\0') ++at;
  // Whole words of zeros go by here; the loop after this one finds the first other byte within the
  // word that stopped it, or handles the last few bytes.
  while (end - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if (word != 0) break;
    at += 8;
  }
  while (at < end && *at == '\0') ++at;
  return at;
}

}  // namespace

std::string StepFrame::Truncated() {
  return std::string("truncated STEP file (it does not end with \"") + kStepEnd + "\")";
}

// Blanks are passed over only to find the magic, and the offset returned lies before them: with a
// byte-order mark and two blanks it returns 3, and after becomes 5 + 13 = 18.
std::size_t StepFrame::Start(const StepFileBytes& bytes, const std::string& origin,
                             std::size_t& after) {
  const char* data = bytes.Data();
  const std::size_t size = bytes.Size();
  std::size_t start = 0;
  const std::size_t mark = sizeof kByteOrderMark - 1;
  if (size >= mark && std::memcmp(data, kByteOrderMark, mark) == 0) start = mark;
  const std::size_t skip = start;
  while (start < size && std::isspace(static_cast<unsigned char>(data[start]))) ++start;
  const std::size_t magic = sizeof kStepMagic - 1;
  bool matches = size - start >= magic;
  for (std::size_t i = 0; matches && i < magic; ++i)
    matches = std::toupper(static_cast<unsigned char>(data[start + i])) == kStepMagic[i];
  if (!matches)
    throw ProductStructureError::At(
        origin, std::string("not a STEP file (it does not start with \"") + kStepMagic + "\")");
  after = start + magic;
  return skip;
}

void StepFrame::CheckAfterEnd(const StepFileBytes& bytes, std::size_t offset,
                              const std::string& origin) {
  const char* data = bytes.Data();
  const std::size_t size = bytes.Size();
  std::size_t released = offset;
  std::size_t at = bytes.NextData(offset);
  while (at < size) {
    // One region that holds data, up to the next hole.
    const std::size_t hole = bytes.NextHole(at);
    const char* end = data + hole;
    const char* p = data + at;
    while (p < end) {
      if (*p == '\0') {
        p = SkipNul(p, end);
      } else if (Padding(*p)) {
        ++p;
      } else if (*p == '/' && p + 1 < end && p[1] == '*') {
        const char* close = nullptr;
        // Starts past the opening pair, so that its star cannot also serve as the closing one; a
        // comment still open at the end of the region counts as text.
        for (const char* q = p + 2; q + 1 < end && !close; ++q)
          if (q[0] == '*' && q[1] == '/') close = q;
        if (!close) TextAfterEnd(origin);
        p = close + 2;
      } else {
        TextAfterEnd(origin);
      }
      // Measured from the last release, so the system is called at most once for each 64 MiB
      // passed.
      if (static_cast<std::size_t>(p - data) - released >= kReleaseEvery) {
        released = static_cast<std::size_t>(p - data);
        bytes.Release(released);
      }
    }
    at = bytes.NextData(hole);
  }
}
