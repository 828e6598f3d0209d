// PSText: text taken from a file or a command line, made safe to show: control
// characters escaped, so that a name cannot break a line or move a terminal's cursor,
// and an excerpt of bounded length where a message quotes it, so that a huge name
// cannot make a huge message. Stateless; thread-safe.
#pragma once

#include <cstddef>
#include <string>

class PSText {
 public:
  // The longest excerpt that Excerpt and Quoted show, in bytes.
  static constexpr std::size_t kExcerpt = 64;

  // text with every control character (C0, DEL and the C1 range U+0080..U+009F) written
  // as an escape: \n, \r, \t, \xHH or \u00HH. Everything else is kept as it is.
  static std::string Escaped(const std::string& text);
  // text cut after at most longest bytes, at a character boundary, and "..." when cut.
  static std::string Shortened(const std::string& text, std::size_t longest);
  // Escaped and shortened to kExcerpt bytes, with the whole length when cut:
  // abc... (104857600 bytes).
  static std::string Excerpt(const std::string& text);
  // An excerpt in double quotes for a message, with '"' and '\' escaped too:
  // "abc..." (104857600 bytes).
  static std::string Quoted(const std::string& text);
};
