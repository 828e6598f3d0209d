#include "StepFrame.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "document/ProductStructure.h"

namespace {

constexpr char kStepMagic[] = "ISO-10303-21;";
constexpr char kStepEnd[] = "END-ISO-10303-21;";
constexpr std::size_t kHead = 64;
constexpr std::size_t kTail = 256;

[[noreturn]] void Fail(const std::string& origin, const std::string& what) {
  throw ProductStructureError(origin + ": " + what);
}

// head: the first bytes of the file, tail: its last ones.
void CheckEnds(const std::string& head, const std::string& tail, const std::string& origin) {
  std::size_t start = 0;
  if (head.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a byte-order mark
  while (start < head.size() && std::isspace(static_cast<unsigned char>(head[start]))) ++start;
  if (head.compare(start, sizeof kStepMagic - 1, kStepMagic) != 0)
    Fail(origin, std::string("not a STEP file (it does not start with \"") + kStepMagic + "\")");
  std::size_t end = tail.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(tail[end - 1]))) --end;
  const std::size_t marker = sizeof kStepEnd - 1;
  if (end < marker || tail.compare(end - marker, marker, kStepEnd) != 0)
    Fail(origin, std::string("truncated STEP file (it does not end with \"") + kStepEnd + "\")");
}

}  // namespace

void StepFrame::Check(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    Fail(path, std::string("cannot open the file: ") + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) Fail(path, "is a directory, not a STEP file");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot open the file");

  std::string head(kHead, '\0');
  in.read(&head[0], static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff tailSize = std::min<std::streamoff>(size, kTail);
  std::string tail(static_cast<std::size_t>(tailSize), '\0');
  in.seekg(size - tailSize);
  in.read(&tail[0], tailSize);
  if (!in) Fail(path, "cannot read the file");
  CheckEnds(head, tail, path);
}

void StepFrame::CheckText(const std::string& text, const std::string& origin) {
  CheckEnds(text.substr(0, kHead), text.substr(text.size() - std::min(text.size(), kTail)), origin);
}
