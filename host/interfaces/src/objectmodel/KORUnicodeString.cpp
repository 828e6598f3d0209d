#include "KORUnicodeString.h"

#include <cctype>

int KORUnicodeString::Compare(const KORUnicodeString& other) const {
  if (_text == other._text) return 2;
  if (_text.size() != other._text.size()) return 0;
  for (std::size_t i = 0; i < _text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(_text[i])) !=
        std::tolower(static_cast<unsigned char>(other._text[i])))
      return 0;
  }
  return 1;
}

void KORUnicodeString::Resize(int length) {
  _text.resize(length > 0 ? static_cast<std::size_t>(length) : 0u, ' ');
}
