// The host's two string types. KORUnicodeString holds UTF-8 text; KORString holds
// plain character text. Both are values: copies are independent.
#pragma once

#include <string>

#include "KORHostExport.h"

class KOR_HOST_API KORUnicodeString {
 public:
  KORUnicodeString() = default;
  KORUnicodeString(const char* text) : _text(text ? text : "") {}
  explicit KORUnicodeString(std::string text) : _text(std::move(text)) {}

  // 2 when identical, 1 when equal but for letter case, 0 otherwise.
  int Compare(const KORUnicodeString& other) const;
  // The text as a char string, valid while this string lives unchanged.
  const char* ConvertToChar() const noexcept { return _text.c_str(); }
  // Keeps the first length characters, or pads with blanks up to length.
  void Resize(int length);
  int GetLengthInChar() const noexcept { return static_cast<int>(_text.size()); }
  int IsNull() const noexcept { return _text.empty(); }
  const std::string& Text() const noexcept { return _text; }

  bool operator==(const KORUnicodeString& other) const { return _text == other._text; }
  bool operator!=(const KORUnicodeString& other) const { return _text != other._text; }

 private:
  std::string _text;
};

class KOR_HOST_API KORString {
 public:
  KORString() = default;
  KORString(const char* text) : _text(text ? text : "") {}

  const char* CastToCharPtr() const noexcept { return _text.c_str(); }
  int GetLengthInChar() const noexcept { return static_cast<int>(_text.size()); }
  // Exact comparison; letter case counts.
  int operator==(const char* text) const { return text && _text == text; }
  int operator!=(const char* text) const { return !(*this == text); }

 private:
  std::string _text;
};
