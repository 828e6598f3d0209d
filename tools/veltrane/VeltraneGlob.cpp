#include "VeltraneGlob.h"

#include <cstddef>

namespace {

// The length of the UTF-8 sequence that starts at text[i] (1 for a stray byte).
std::size_t CharLength(const std::string& text, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (i + length > text.size()) length = 1;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return length;
}

// Matches one character of text (at t) against the pattern's item at p, moving p past
// the item; false when it does not match.
bool MatchOne(const std::string& pattern, std::size_t& p, const std::string& text, std::size_t t) {
  const std::string ch = text.substr(t, CharLength(text, t));
  if (pattern[p] == '?') {
    ++p;
    return true;
  }
  if (pattern[p] == '[') {
    std::size_t q = p + 1;
    const bool negated = q < pattern.size() && (pattern[q] == '!' || pattern[q] == '^');
    if (negated) ++q;
    bool found = false;
    bool first = true;
    while (q < pattern.size() && (first || pattern[q] != ']')) {
      first = false;
      if (pattern[q] == '\\' && q + 1 < pattern.size()) ++q;
      const std::string low = pattern.substr(q, CharLength(pattern, q));
      q += low.size();
      std::string high = low;
      if (q + 1 < pattern.size() && pattern[q] == '-' && pattern[q + 1] != ']') {
        ++q;
        if (pattern[q] == '\\' && q + 1 < pattern.size()) ++q;
        high = pattern.substr(q, CharLength(pattern, q));
        q += high.size();
      }
      // UTF-8 keeps the order of code points byte by byte.
      if (low <= ch && ch <= high) found = true;
    }
    if (q >= pattern.size()) {
      // No closing bracket: the '[' is itself.
      ++p;
      return ch == "[";
    }
    p = q + 1;
    return found != negated;
  }
  if (pattern[p] == '\\' && p + 1 < pattern.size()) ++p;
  const std::size_t length = CharLength(pattern, p);
  const bool same = pattern.compare(p, length, ch) == 0;
  p += length;
  return same;
}

}  // namespace

bool VeltraneGlob::Match(const std::string& pattern, const std::string& text) {
  // Greedy with one point of return: the last '*' and where its match would grow next.
  std::size_t p = 0, t = 0;
  std::size_t star = std::string::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      resume = t;
      continue;
    }
    std::size_t next = p;
    if (p < pattern.size() && MatchOne(pattern, next, text, t)) {
      p = next;
      t += CharLength(text, t);
      continue;
    }
    if (star == std::string::npos) return false;
    p = star;
    resume += CharLength(text, resume);
    t = resume;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
