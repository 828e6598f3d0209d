// The host's two string types. KORUnicodeString holds UTF-8 text; KORString holds
// plain character text. Both are values: copies are independent.
//
// Their text lives in a KORTextBuffer, which the host allocates and frees (a pointer and
// a length), so that their layout and their memory belong to the host and not to the
// standard library of whichever compiler built a module. The conversions from and to
// std::string are inline, compiled by each caller with its own library, and are not
// exported.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "KORHostExport.h"

// Characters and their count, with a terminating null. A text of up to kInline
// characters (a type or attribute name, say) is kept in the buffer itself, so that
// making one costs no allocation; a longer one in the host's memory.
class KORTextBuffer {
 public:
  KORTextBuffer() noexcept : _shortText{}, _length(0) {}
  // The first length characters of text (which may hold null characters). A short
  // text is copied here, inline; a long one goes to the host's memory.
  KORTextBuffer(const char* text, int length) : _shortText{}, _length(0) {
    if (text && length > 0 && length <= kInline) {
      std::memcpy(_shortText, text, static_cast<std::size_t>(length));
      _length = length;
    } else {
      Take(text, length);
    }
  }
  KOR_HOST_API KORTextBuffer(const KORTextBuffer& other);
  KOR_HOST_API KORTextBuffer(KORTextBuffer&& other) noexcept;
  KOR_HOST_API KORTextBuffer& operator=(const KORTextBuffer& other);
  KOR_HOST_API KORTextBuffer& operator=(KORTextBuffer&& other) noexcept;
  ~KORTextBuffer() {
    if (_length > kInline) Free();
  }

  // The length of a null-terminated text, 0 for null.
  static int LengthOf(const char* text) noexcept {
    return text ? static_cast<int>(std::strlen(text)) : 0;
  }

  static constexpr int kInline = 23;

  const char* Chars() const noexcept { return _length <= kInline ? _shortText : _text; }
  int Length() const noexcept { return _length; }
  KOR_HOST_API bool Equals(const char* text, int length) const noexcept;
  // Adds the first length characters of text at the end.
  KOR_HOST_API void Append(const char* text, int length);
  // Keeps the first length characters, or pads with fill up to length.
  KOR_HOST_API void Resize(int length, char fill);

 private:
  // Makes this buffer hold the first length characters of text; it holds nothing yet.
  KOR_HOST_API void Take(const char* text, int length);
  // Lets go of the text and leaves the buffer empty.
  KOR_HOST_API void Free() noexcept;

  union {
    char* _text;                   // null-terminated, when longer than kInline
    char _shortText[kInline + 1];  // null-terminated, otherwise
  };
  int _length;
};

// The host's Unicode string, held in the host's own storage so that it may cross the
// interfaces whatever the standard library of either side.
class KORUnicodeString {
 public:
  KORUnicodeString() noexcept = default;
  KORUnicodeString(const char* text) : _buffer(text, KORTextBuffer::LengthOf(text)) {}
  KORUnicodeString(const char* text, int length) : _buffer(text, length) {}
  explicit KORUnicodeString(const std::string& text)
      : _buffer(text.data(), static_cast<int>(text.size())) {}

  // 2 when identical, 1 when equal but for letter case, 0 otherwise.
  KOR_HOST_API int Compare(const KORUnicodeString& other) const;
  // The text as a char string, valid while this string lives unchanged.
  const char* ConvertToChar() const noexcept { return _buffer.Chars(); }
  // Keeps the first length characters, or pads with blanks up to length.
  void Resize(int length) { _buffer.Resize(length, ' '); }
  int GetLengthInChar() const noexcept { return _buffer.Length(); }
  int IsNull() const noexcept { return _buffer.Length() == 0; }
  std::string Text() const {
    return std::string(_buffer.Chars(), static_cast<std::size_t>(_buffer.Length()));
  }

  bool operator==(const KORUnicodeString& other) const noexcept {
    return _buffer.Equals(other._buffer.Chars(), other._buffer.Length());
  }
  bool operator!=(const KORUnicodeString& other) const noexcept { return !(*this == other); }

 private:
  KORTextBuffer _buffer;
};

// The host's char string, held in the host's own storage so that it may cross the
// interfaces whatever the standard library of either side.
class KORString {
 public:
  KORString() noexcept = default;
  KORString(const char* text) : _buffer(text, KORTextBuffer::LengthOf(text)) {}
  KORString(const char* text, int length) : _buffer(text, length) {}
  explicit KORString(const std::string& text)
      : _buffer(text.data(), static_cast<int>(text.size())) {}

  const char* CastToCharPtr() const noexcept { return _buffer.Chars(); }
  int GetLengthInChar() const noexcept { return _buffer.Length(); }
  std::string Text() const {
    return std::string(_buffer.Chars(), static_cast<std::size_t>(_buffer.Length()));
  }
  // Exact comparison; letter case counts.
  int operator==(const char* text) const noexcept {
    return text && _buffer.Equals(text, KORTextBuffer::LengthOf(text));
  }
  int operator!=(const char* text) const noexcept { return !(*this == text); }
  int operator==(const KORString& other) const noexcept {
    return _buffer.Equals(other._buffer.Chars(), other._buffer.Length());
  }
  int operator!=(const KORString& other) const noexcept { return !(*this == other); }

 private:
  KORTextBuffer _buffer;
};
