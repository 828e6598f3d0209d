#include "PSText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "PSError.h"

namespace {

// The code point of the well-formed UTF-8 sequence at text[i] and its length; length 0
// when the bytes there are no character (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate, a value past U+10FFFF).
std::size_t Decode(const std::string& text, std::size_t i, std::uint32_t& code) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  std::size_t length;
  std::uint32_t least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Characters that a terminal or a text layout obeys rather than shows: the C1 controls,
// the line and paragraph separators, and the bidirectional controls, which reorder what
// follows them on the line (Unicode's Bidi_Control property).
bool Obeyed(std::uint32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// Appends text escaped; with also, '\' and the characters of also get a backslash before
// them too.
void Escape(const std::string& text, const char* also, std::string& out) {
  char escape[8];
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else if (c == '\t') {
        out += "\\t";
      } else if (PSIsControl(static_cast<char>(c))) {
        std::snprintf(escape, sizeof escape, "\\x%02X", c);
        out += escape;
      } else {
        if (also && (c == '\\' || std::strchr(also, static_cast<char>(c)))) out += '\\';
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    std::uint32_t code = 0;
    const std::size_t length = Decode(text, i, code);
    if (length == 0) {
      // One byte that is no character, shown as itself.
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
      ++i;
    } else {
      if (Obeyed(code)) {
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
        out += escape;
      } else {
        out.append(text, i, length);
      }
      i += length;
    }
  }
}

// The offset of text's last bytes, at most longest of them, starting at a character:
// past the continuation bytes of one cut in two.
std::size_t Tail(const std::string& text, std::size_t longest) {
  if (text.size() <= longest) return 0;
  std::size_t from = text.size() - longest;
  for (int skip = 0; skip < 3 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80; ++skip)
    ++from;
  return from;
}

// The length of text's first bytes, at most longest, not ending inside a UTF-8 sequence
// (stray continuation bytes, which Escape shows one by one, may be cut anywhere).
std::size_t Cut(const std::string& text, std::size_t longest) {
  if (text.size() <= longest) return text.size();
  for (std::size_t back = 1; back <= 3 && back <= longest; ++back) {
    const std::size_t start = longest - back;
    std::uint32_t code = 0;
    const std::size_t length = Decode(text, start, code);
    if (length > back) return start;  // the character at start crosses the cut
    if (length == 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) continue;
    break;
  }
  return longest;
}

// The value of the count hexadecimal digits at text[at], or -1 when they are not that.
long Hex(const std::string& text, std::size_t at, std::size_t count) {
  if (text.size() - at < count) return -1;
  long value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

void AppendUtf8(long code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Excerpted(const std::string& text, bool quotes) {
  const std::size_t end = Cut(text, PSText::kExcerpt);
  std::string out = quotes ? "\"" : "";
  Escape(text.substr(0, end), quotes ? "\"" : nullptr, out);
  if (end < text.size()) out += "...";
  if (quotes) out += '"';
  if (end < text.size()) out += " (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

std::string PSText::InQuotes(const std::string& text) { return '"' + Escaped(text, "\"") + '"'; }

std::string PSText::Escaped(const std::string& text, const char* also) {
  std::string out;
  out.reserve(text.size());
  Escape(text, also, out);
  return out;
}

bool PSText::Unescape(const std::string& text, std::string& out, std::size_t& bad) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    bad = i;
    if (++i == text.size()) return false;
    const char c = text[i];
    long code = 0;
    if (c == 'n') {
      out += '\n';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'x') {
      if ((code = Hex(text, i + 1, 2)) < 0) return false;
      out += static_cast<char>(code);
      i += 2;
    } else if (c == 'u') {
      // A surrogate is half of a character that UTF-8 writes whole.
      if ((code = Hex(text, i + 1, 4)) < 0 || (code >= 0xD800 && code <= 0xDFFF)) return false;
      AppendUtf8(code, out);
      i += 4;
    } else if (IsAlphanumeric(c)) {
      return false;
    } else {
      out += c;
    }
  }
  return true;
}

std::string PSText::Shortened(const std::string& text, std::size_t longest) {
  // The dots come on top of longest, so a cut text can be three bytes longer.
  const std::size_t end = Cut(text, longest);
  return end < text.size() ? text.substr(0, end) + "..." : text;
}

std::string PSText::Abridged(const std::string& text, std::size_t longest) {
  if (text.size() <= longest) return text;
  return text.substr(0, Cut(text, longest / 2)) + "..." + text.substr(Tail(text, longest / 2));
}

std::string PSText::Excerpt(const std::string& text) { return Excerpted(text, false); }

std::string PSText::Quoted(const std::string& text) { return Excerpted(text, true); }

std::string PSText::Path(const std::string& path) {
  if (path.size() <= 2 * kExcerpt) return Escaped(path);
  // The file's name, with the separator before it (either, since Windows takes both);
  // of a longer name, its last bytes, which hold its extension.
  const std::size_t separator = path.find_last_of("/\\");
  std::size_t from = separator == std::string::npos ? 0 : separator;
  if (path.size() - from > kExcerpt + 1) from = Tail(path, kExcerpt);
  return Escaped(path.substr(0, Cut(path, kExcerpt / 2))) + "..." + Escaped(path.substr(from));
}
