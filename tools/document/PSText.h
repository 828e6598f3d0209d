// PSText: text taken from a file or a command line, made safe to show: control
// characters escaped, so that a name cannot break a line, move a terminal's cursor or
// reorder the rest of a line, and an excerpt of bounded length where a message quotes
// it, so that a huge name cannot make a huge message. This is the one place that
// escapes the command's text answers and messages. Stateless; thread-safe.
#pragma once

#include <cstddef>
#include <string>

class PSText {
 public:
  // The longest excerpt that Excerpt and Quoted show, in bytes.
  static constexpr std::size_t kExcerpt = 64;

  // text with every character that a terminal or a layout would obey written as an
  // escape: \n, \r, \t, \xHH for the other C0 controls and DEL, \uHHHH for the C1
  // controls (U+0080..U+009F), the line and paragraph separators (U+2028, U+2029) and
  // the bidirectional controls (U+061C, U+200E, U+200F, U+202A..U+202E,
  // U+2066..U+2069); \xHH for each byte that is no UTF-8 character. Everything else is
  // kept as it is, so that the result is valid UTF-8.
  // With also, '\' and each character of also (no letter or digit) are written with a
  // backslash before them too (also "/": a/b\c as a\/b\\c), so that Unescape reads the
  // text back.
  static std::string Escaped(const std::string& text, const char* also = nullptr);
  // text escaped, with '"' and '\' too, in double quotes, whole: an attribute value.
  static std::string InQuotes(const std::string& text);
  // Reads back what Escaped wrote, with any also: \n, \r, \t, \xHH (the byte HH),
  // \uHHHH (the character U+HHHH in UTF-8), and a backslash before a character that is
  // no letter or digit stands for that character. Answers false for any other escape or
  // a backslash that ends text, with bad the offset of that backslash.
  static bool Unescape(const std::string& text, std::string& out, std::size_t& bad);
  // text cut after at most longest bytes, at a character boundary, and "..." when cut.
  static std::string Shortened(const std::string& text, std::size_t longest);
  // text cut to its first and its last longest / 2 bytes, at character boundaries, with
  // "..." between, when it is longer than longest: a message of another part keeps both
  // what it is about and, at its end, its reason.
  static std::string Abridged(const std::string& text, std::size_t longest);
  // Escaped and shortened to kExcerpt bytes, with the whole length when cut:
  // abc... (104857600 bytes).
  static std::string Excerpt(const std::string& text);
  // An excerpt in double quotes for a message, with '"' and '\' escaped too:
  // "abc..." (104857600 bytes).
  static std::string Quoted(const std::string& text);
  // A file's path for a message, escaped; one longer than 2 * kExcerpt bytes keeps its
  // first kExcerpt / 2 bytes and its file name (the last kExcerpt bytes of a longer
  // one): "/very/long/folder.../cart.json".
  static std::string Path(const std::string& path);
};
