#include "StepStringDecoder.h"

#include <cctype>
#include <cstdint>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of count hexadecimal digits at text; -1 when they are not all digits.
long Hex(const char* text, std::size_t count) {
  long value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A run of groups of width hexadecimal digits closed by \X0\, at text (after \X2\ or
// \X4\): the characters appended, and its length with the closing directive; 0 when it
// is malformed.
std::size_t Wide(const char* text, std::size_t length, std::size_t width, std::string& out) {
  std::string decoded;
  std::size_t at = 0;
  std::uint32_t high = 0;  // a UTF-16 high surrogate waiting for its low one
  while (at + 4 <= length && !(text[at] == '\\' && text[at + 1] == 'X' && text[at + 2] == '0' &&
                               text[at + 3] == '\\')) {
    if (at + width > length) return 0;
    const long value = Hex(text + at, width);
    if (value < 0) return 0;
    std::uint32_t code = static_cast<std::uint32_t>(value);
    if (width == 4 && code >= 0xD800 && code <= 0xDBFF) {
      high = code;
    } else {
      if (width == 4 && code >= 0xDC00 && code <= 0xDFFF && high != 0)
        code = 0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00);
      high = 0;
      AppendUtf8(decoded, code);
    }
    at += width;
  }
  if (at + 4 > length) return 0;
  out += decoded;
  return at + 4;
}

}  // namespace

std::string StepStringDecoder::Decode(const char* text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length;) {
    const char c = text[i];
    if (c == '\'') {
      // '' stands for one quote; a lone one cannot be inside a string.
      out += '\'';
      i += i + 1 < length && text[i + 1] == '\'' ? 2 : 1;
      continue;
    }
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c != '\\' || i + 1 >= length) {
      out += c;
      ++i;
      continue;
    }
    const char* at = text + i;
    const std::size_t left = length - i;
    const char d = at[1];
    if (d == '\\') {
      out += '\\';
      i += 2;
    } else if (d == 'X' && left >= 5 && at[2] == '\\' && Hex(at + 3, 2) >= 0) {
      AppendUtf8(out, static_cast<std::uint32_t>(Hex(at + 3, 2)));
      i += 5;
    } else if (d == 'X' && left >= 4 && (at[2] == '2' || at[2] == '4') && at[3] == '\\') {
      const std::size_t used = Wide(at + 4, left - 4, at[2] == '2' ? 4 : 8, out);
      if (used == 0) {
        out += c;
        ++i;
      } else {
        i += 4 + used;
      }
    } else if (d == 'X' && left >= 4 && at[2] == '0' && at[3] == '\\') {
      i += 4;  // the end of a run with no run
    } else if (d == 'S' && left >= 4 && at[2] == '\\') {
      AppendUtf8(out, static_cast<unsigned char>(at[3]) + 128u);
      i += 4;
    } else if (d == 'P' && left >= 4 && std::isalpha(static_cast<unsigned char>(at[2])) &&
               at[3] == '\\') {
      i += 4;
    } else if ((d == 'N' || d == 'T') && left >= 3 && at[2] == '\\') {
      out += d == 'N' ? '\n' : '\t';
      i += 3;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}
