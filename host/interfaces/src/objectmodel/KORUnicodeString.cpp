#include "KORUnicodeString.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace {

char* CopyText(const char* text, int length) {
  if (!text || length <= 0) return nullptr;
  char* copy = new char[static_cast<std::size_t>(length) + 1];
  std::memcpy(copy, text, static_cast<std::size_t>(length));
  copy[length] = '\0';
  return copy;
}

}  // namespace

KORTextBuffer::KORTextBuffer() noexcept : _text(nullptr), _length(0) {}

KORTextBuffer::KORTextBuffer(const char* text, int length)
    : _text(CopyText(text, length)), _length(_text ? length : 0) {}

KORTextBuffer::KORTextBuffer(const KORTextBuffer& other) : KORTextBuffer(other._text, other._length) {}

KORTextBuffer::KORTextBuffer(KORTextBuffer&& other) noexcept
    : _text(std::exchange(other._text, nullptr)), _length(std::exchange(other._length, 0)) {}

KORTextBuffer& KORTextBuffer::operator=(const KORTextBuffer& other) {
  if (this != &other) {
    char* copy = CopyText(other._text, other._length);
    delete[] _text;
    _text = copy;
    _length = copy ? other._length : 0;
  }
  return *this;
}

KORTextBuffer& KORTextBuffer::operator=(KORTextBuffer&& other) noexcept {
  if (this != &other) {
    delete[] _text;
    _text = std::exchange(other._text, nullptr);
    _length = std::exchange(other._length, 0);
  }
  return *this;
}

KORTextBuffer::~KORTextBuffer() { delete[] _text; }

int KORTextBuffer::LengthOf(const char* text) noexcept {
  return text ? static_cast<int>(std::strlen(text)) : 0;
}

bool KORTextBuffer::Equals(const char* text, int length) const noexcept {
  return length == _length &&
         (length == 0 || std::memcmp(_text, text, static_cast<std::size_t>(length)) == 0);
}

void KORTextBuffer::Append(const char* text, int length) {
  if (!text || length <= 0) return;
  char* joined = new char[static_cast<std::size_t>(_length) + static_cast<std::size_t>(length) + 1];
  if (_length > 0) std::memcpy(joined, _text, static_cast<std::size_t>(_length));
  std::memcpy(joined + _length, text, static_cast<std::size_t>(length));
  joined[_length + length] = '\0';
  delete[] _text;
  _text = joined;
  _length += length;
}

void KORTextBuffer::Resize(int length, char fill) {
  if (length < 0) length = 0;
  if (length == _length) return;
  char* resized = nullptr;
  if (length > 0) {
    resized = new char[static_cast<std::size_t>(length) + 1];
    const int kept = length < _length ? length : _length;
    if (kept > 0) std::memcpy(resized, _text, static_cast<std::size_t>(kept));
    std::memset(resized + kept, fill, static_cast<std::size_t>(length - kept));
    resized[length] = '\0';
  }
  delete[] _text;
  _text = resized;
  _length = length;
}

int KORUnicodeString::Compare(const KORUnicodeString& other) const {
  if (*this == other) return 2;
  const int length = GetLengthInChar();
  if (length != other.GetLengthInChar()) return 0;
  const char* a = ConvertToChar();
  const char* b = other.ConvertToChar();
  for (int i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return 0;
  }
  return 1;
}
