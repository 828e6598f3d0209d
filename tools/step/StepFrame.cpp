#include "StepFrame.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>

#include "ProductStructure.h"

namespace {

constexpr char kStepMagic[] = "ISO-10303-21;";
constexpr char kStepEnd[] = "END-ISO-10303-21;";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kHead = 64;
// Enough for the padding and the comments that tools leave after the end marker.
constexpr std::size_t kTail = 64 * 1024;

bool Blank(char c) { return c == '\0' || std::isspace(static_cast<unsigned char>(c)); }

// The end of tail without what may follow the end marker: blanks, NUL padding, comments.
std::size_t EndOfContent(const std::string& tail) {
  std::size_t end = tail.size();
  for (;;) {
    while (end > 0 && Blank(tail[end - 1])) --end;
    if (end < 2 || tail.compare(end - 2, 2, "*/") != 0) return end;
    const std::size_t open = end >= 4 ? tail.rfind("/*", end - 4) : std::string::npos;
    if (open == std::string::npos) return end;
    end = open;
  }
}

// head: the first bytes of the file, tail: its last ones. Returns the bytes to skip.
std::size_t CheckEnds(const std::string& head, const std::string& tail, const std::string& origin) {
  std::size_t start = 0;
  const std::size_t mark = sizeof kByteOrderMark - 1;
  if (head.compare(0, mark, kByteOrderMark) == 0) start = mark;
  const std::size_t skip = start;
  while (start < head.size() && std::isspace(static_cast<unsigned char>(head[start]))) ++start;
  if (head.compare(start, sizeof kStepMagic - 1, kStepMagic) != 0)
    throw ProductStructureError::At(
        origin, std::string("not a STEP file (it does not start with \"") + kStepMagic + "\")");
  const std::size_t end = EndOfContent(tail);
  const std::size_t marker = sizeof kStepEnd - 1;
  if (end >= marker && tail.compare(end - marker, marker, kStepEnd) == 0) return skip;
  if (tail.rfind(kStepEnd, end) != std::string::npos)
    throw ProductStructureError::At(
        origin, std::string("text after the end of the STEP file (after \"") + kStepEnd +
                    "\"), other than blanks and comments");
  throw ProductStructureError::At(
      origin, std::string("truncated STEP file (it does not end with \"") + kStepEnd + "\")");
}

}  // namespace

std::size_t StepFrame::Check(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    throw ProductStructureError::At(path,
                                    std::string("cannot open the file: ") + std::strerror(errno));
  if (S_ISDIR(info.st_mode))
    throw ProductStructureError::At(path, "is a directory, not a STEP file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProductStructureError::At(path, "cannot open the file");

  std::string head(kHead, '\0');
  in.read(&head[0], static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  in.clear();
  in.seekg(0, std::ios::end);
  // The tail ends at the last byte that is no blank: padding may be of any length.
  std::streamoff end = in.tellg();
  char block[4096];
  while (end > 0) {
    const std::streamoff size = std::min<std::streamoff>(end, sizeof block);
    in.seekg(end - size);
    in.read(block, size);
    if (!in) throw ProductStructureError::At(path, "cannot read the file");
    std::streamoff kept = size;
    while (kept > 0 && Blank(block[kept - 1])) --kept;
    end -= size - kept;
    if (kept > 0) break;
  }
  const std::streamoff tailSize = std::min<std::streamoff>(end, kTail);
  std::string tail(static_cast<std::size_t>(tailSize), '\0');
  in.seekg(end - tailSize);
  in.read(&tail[0], tailSize);
  if (!in) throw ProductStructureError::At(path, "cannot read the file");
  return CheckEnds(head, tail, path);
}

std::size_t StepFrame::CheckText(const std::string& text, const std::string& origin) {
  std::size_t end = text.size();
  while (end > 0 && Blank(text[end - 1])) --end;
  const std::size_t size = std::min(end, kTail);
  return CheckEnds(text.substr(0, kHead), text.substr(end - size, size), origin);
}

std::size_t StepFrame::LineOfLongToken(std::istream& in) {
  // The tokens as the parser's scanner cuts them: strings ('it''s'), binaries ("0FF"),
  // comments, and runs of anything else but blanks and punctuation.
  enum class Token { None, Run, String, Binary, Comment } token = Token::None;
  std::size_t line = 1, start = 0, length = 0;
  bool quote = false;  // in a string, the quote just read: its end, or the first of two
  char previous = '\0';
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const std::streamsize got = in.gcount();
    for (std::streamsize i = 0; i < got; ++i) {
      const char c = buffer[i];
      bool ends = false;  // c is the last of the token
      switch (token) {
        case Token::None:
          break;
        case Token::Run:
          if (Blank(c) || std::strchr("(),;='\"/", c)) token = Token::None;
          break;
        case Token::String:
          if (quote)
            quote = false, token = c == '\'' ? Token::String : Token::None;
          else if (c == '\'')
            quote = true;
          break;
        case Token::Binary:
          ends = c == '"';
          break;
        case Token::Comment:
          ends = c == '/' && previous == '*' && length >= 3;
          break;
      }
      if (token == Token::None) {
        start = line;
        length = 0;
        if (c == '\'')
          token = Token::String;
        else if (c == '"')
          token = Token::Binary;
        else if (c == '*' && previous == '/')
          token = Token::Comment, length = 1;
        else if (!Blank(c) && !std::strchr("(),;=/", c))
          token = Token::Run;
      }
      if (token != Token::None && ++length > kLongestToken) return start;
      if (ends) token = Token::None;
      if (c == '\n') ++line;
      previous = ends ? '\0' : c;
    }
  }
  return 0;
}
