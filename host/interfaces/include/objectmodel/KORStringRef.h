// KORStringRef: a lent text, the characters and their count, that a function of the host
// reads during the call and does not keep. It is made implicitly from a char string, from
// one of the host's strings and from a std::string, so that a caller passes whichever it
// holds. The conversion from std::string is inline, compiled by the caller with its own
// library: what crosses the host's exports is a pointer and a count, whatever standard
// library either side was built with. The text must outlive the call (a temporary
// std::string does: it lives to the end of the full expression).
//
//   KORPSObject* bolt = session.Find("bolt");         // a char string
//   KORPSObject* same = session.Find(std::string(id));  // a std::string, not copied
#pragma once

#include <cstddef>
#include <string>

#include "KORUnicodeString.h"

class KORStringRef {
 public:
  KORStringRef() noexcept = default;
  // A null text is the empty text.
  KORStringRef(const char* text) noexcept
      : _chars(text ? text : ""), _length(KORTextBuffer::LengthOf(text)) {}
  // The first length characters of text (which may hold null characters).
  KORStringRef(const char* text, int length) noexcept
      : _chars(text && length > 0 ? text : ""), _length(text && length > 0 ? length : 0) {}
  KORStringRef(const std::string& text) noexcept
      : _chars(text.data()), _length(static_cast<int>(text.size())) {}
  KORStringRef(const KORString& text) noexcept
      : _chars(text.CastToCharPtr()), _length(text.GetLengthInChar()) {}
  KORStringRef(const KORUnicodeString& text) noexcept
      : _chars(text.ConvertToChar()), _length(text.GetLengthInChar()) {}

  // The characters, not null-terminated in general, and their count.
  const char* Chars() const noexcept { return _chars; }
  int Length() const noexcept { return _length; }
  bool IsEmpty() const noexcept { return _length == 0; }
  std::string Text() const { return std::string(_chars, static_cast<std::size_t>(_length)); }

 private:
  const char* _chars = "";
  int _length = 0;
};
