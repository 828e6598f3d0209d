/*
 * Keeps a text with its length and a closing null either inside the object or in a heap block, and
 * compares strings exactly and without regard to case. The length alone tells which storage is
 * live. Copy assignment, Append and Resize finish a second buffer before moving it in, so the old
 * text survives an allocation that throws.
 */
#include "KORUnicodeString.h"

#include <cctype>
#include <cstring>
#include <utility>

// Frees nothing, so the buffer must own no heap block on entry. Text of exactly kInline characters
// stays inline, so _shortText needs room for kInline + 1.
void KORTextBuffer::Take(const char* text, int length) {
  if (!text || length <= 0) {
    _shortText[0] = '\0';
    _length = 0;
    return;
  }
  char* to = _shortText;
  if (length > kInline) {
    to = new char[static_cast<std::size_t>(length) + 1];
    _text = to;
  }
  std::memcpy(to, text, static_cast<std::size_t>(length));
  to[length] = '\0';
  _length = length;
}

void KORTextBuffer::Free() noexcept {
  if (_length > kInline) delete[] _text;
  _shortText[0] = '\0';
  _length = 0;
}

KORTextBuffer::KORTextBuffer(const KORTextBuffer& other) : _shortText{}, _length(0) {
  Take(other.Chars(), other._length);
}

KORTextBuffer::KORTextBuffer(KORTextBuffer&& other) noexcept : _shortText{}, _length(0) {
  *this = std::move(other);
}

KORTextBuffer& KORTextBuffer::operator=(const KORTextBuffer& other) {
  if (this != &other) {
    KORTextBuffer copy(other);
    *this = std::move(copy);
  }
  return *this;
}

KORTextBuffer& KORTextBuffer::operator=(KORTextBuffer&& other) noexcept {
  if (this != &other) {
    Free();
    if (other._length > kInline)
      _text = std::exchange(other._text, nullptr);
    else
      std::memcpy(_shortText, other._shortText, sizeof _shortText);
    // With its length at 0, other no longer counts as owning the block that was taken over.
    _length = std::exchange(other._length, 0);
    other._shortText[0] = '\0';
  }
  return *this;
}

bool KORTextBuffer::Equals(const char* text, int length) const noexcept {
  return length == _length &&
         (length == 0 || std::memcmp(Chars(), text, static_cast<std::size_t>(length)) == 0);
}

// text may point into this buffer, whose characters stay in place until the joined copy is
// complete.
void KORTextBuffer::Append(const char* text, int length) {
  if (!text || length <= 0) return;
  std::string joined(Chars(), static_cast<std::size_t>(_length));
  joined.append(text, static_cast<std::size_t>(length));
  KORTextBuffer made(joined.data(), static_cast<int>(joined.size()));
  *this = std::move(made);
}

void KORTextBuffer::Resize(int length, char fill) {
  if (length < 0) length = 0;
  if (length == _length) return;
  std::string resized(Chars(), static_cast<std::size_t>(length < _length ? length : _length));
  resized.resize(static_cast<std::size_t>(length), fill);
  KORTextBuffer made(resized.data(), length);
  *this = std::move(made);
}

// Gives 2 for equal strings, 1 when only case differs and 0 otherwise: "Bolt" against "BOLT" gives
// 1, against "Bolts" 0 on length alone.
int KORUnicodeString::Compare(const KORUnicodeString& other) const {
  if (*this == other) return 2;
  const int length = GetLengthInChar();
  if (length != other.GetLengthInChar()) return 0;
  const char* a = ConvertToChar();
  const char* b = other.ConvertToChar();
  for (int i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return 0;
  }
  return 1;
}
