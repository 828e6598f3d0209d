/*
 * Makes text fit for a message in two independent steps: Escape rewrites control characters, and
 * Cut finds a length that does not split a UTF-8 character. Escaped and Shortened offer one step
 * each. Excerpt and Quoted share Excerpted, which cuts first and escapes afterwards.
 */
#include "PSText.h"

#include <cstdio>

namespace {

// Appends text escaped; quotes also escapes '"' and '\'.
void Escape(const std::string& text, bool quotes, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, since where char is signed the bytes from 0x80 up would be negative and pass for
    // control characters below 0x20.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char escape[8];
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    } else if (c == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080..U+009F in UTF-8: C1 controls, which some terminals obey.
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(text[++i]));
      out += escape;
    } else if (quotes && (c == '"' || c == '\\')) {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
}

// The length of text's first bytes, at most longest, not ending inside a UTF-8 sequence.
std::size_t Cut(const std::string& text, std::size_t longest) {
  // Past this test text[longest] exists, so the loop below may look at the first byte left out.
  if (text.size() <= longest) return text.size();
  // Steps back while the first byte left out continues a character: for 61 C3 A9 and a longest of
  // 2, A9 moves the end to 1, where C3 starts a character, and only 61 is kept.
  std::size_t end = longest;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

std::string Excerpted(const std::string& text, bool quotes) {
  // Cut before escaping, so no escape is split. The limit counts source bytes: 64 control
  // characters may show as 256.
  const std::size_t end = Cut(text, PSText::kExcerpt);
  std::string out = quotes ? "\"" : "";
  Escape(text.substr(0, end), quotes, out);
  if (end < text.size()) out += "...";
  if (quotes) out += '"';
  if (end < text.size()) out += " (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

std::string PSText::Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  Escape(text, false, out);
  return out;
}

std::string PSText::Shortened(const std::string& text, std::size_t longest) {
  // The dots come on top of longest, so a cut text can be three bytes longer.
  const std::size_t end = Cut(text, longest);
  return end < text.size() ? text.substr(0, end) + "..." : text;
}

std::string PSText::Excerpt(const std::string& text) { return Excerpted(text, false); }

std::string PSText::Quoted(const std::string& text) { return Excerpted(text, true); }
