/*
 * Turns the bytes of an STL file into a flat list of vertex coordinates, nine floats a triangle.
 * Read looks at the size and the first 84 bytes to refuse hopeless files early, then loads the
 * whole file and hands it to Parse. Parse chooses the form by comparing the size with the header's
 * triangle count, and passes the bytes to Binary or to Ascii, which takes its words one by one
 * from Words. Format errors leave through Bad as a bad-input VeltraneError, so no partly filled
 * mesh is returned.
 */
#include "VeltraneStl.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "PSError.h"
#include "PSFile.h"
#include "PSText.h"
#include "VeltraneError.h"

namespace {

constexpr std::size_t kHeader = 84;    // 80 bytes of header, then the triangle count
constexpr std::size_t kTriangle = 50;  // normal, three vertices, two bytes of attributes

[[noreturn]] void Bad(const std::string& origin, const std::string& what) {
  throw VeltraneError(VeltraneError::kBadInput, origin + ": " + what);
}

// Builds the value byte by byte, so neither the host's byte order nor alignment matters: 02 01 00
// 00 gives 258. Each byte is widened before its shift, since a promoted int shifted by 24 could
// reach the sign bit.
std::uint32_t Little32(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

float LittleFloat(const unsigned char* at) {
  const std::uint32_t bits = Little32(at);
  float value;
  // Copies the bits, because reading them through a float pointer would break the aliasing rules.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Does no bounds checks: the caller must have verified that bytes holds exactly the header and
// count triangles, as Parse does.
VeltraneMesh Binary(const std::string& bytes, std::uint32_t count, const std::string& origin) {
  VeltraneMesh mesh;
  // Widened before multiplying, as count * 9 could wrap in 32 bits.
  mesh.positions.reserve(std::size_t{count} * 9);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::uint32_t t = 0; t < count; ++t) {
    // The 12 skips the normal's three floats. The second triangle (t = 1) has its vertices at 84 +
    // 50 + 12 = 146.
    const unsigned char* vertices = data + kHeader + std::size_t{t} * kTriangle + 12;
    for (int i = 0; i < 9; ++i) {
      const float value = LittleFloat(vertices + 4 * i);
      if (!std::isfinite(value))
        Bad(origin, "triangle " + std::to_string(t + 1) + ": a coordinate is no finite number");
      mesh.positions.push_back(value);
    }
  }
  return mesh;
}

// The words of an ASCII file, each with its line.
class Words {
 public:
  // Keeps a reference and no copy, so the text must outlive this object.
  explicit Words(const std::string& text) : _text(text) {}

  // The next word; empty at the end.
  std::string Next() {
    // Line ends are counted only here, before a word starts, so Line() after Next() is the line of
    // the word just returned. SkipLine stops in front of the line end and leaves it to be counted
    // here.
    while (_at < _text.size() && IsSpace(_text[_at])) {
      if (_text[_at] == '\n') ++_line;
      ++_at;
    }
    const std::size_t start = _at;
    while (_at < _text.size() && !IsSpace(_text[_at])) ++_at;
    return _text.substr(start, _at - start);
  }
  // Skips the rest of the line (a solid's name).
  void SkipLine() {
    while (_at < _text.size() && _text[_at] != '\n') ++_at;
  }
  std::size_t Line() const noexcept { return _line; }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  const std::string& _text;
  std::size_t _at = 0;
  std::size_t _line = 1;
};

// Checks the facet grammar word by word; several solids in one file end up in the same mesh.
VeltraneMesh Ascii(const std::string& text, const std::string& origin) {
  VeltraneMesh mesh;
  Words words(text);
  auto fail = [&](const std::string& what) {
    Bad(origin, "line " + std::to_string(words.Line()) + ": " + what);
  };
  auto number = [&]() {
    const std::string word = words.Next();
    // strtof, as the command reads reals elsewhere (in the C locale that it never
    // leaves): it takes the '+' that some writers put before every number.
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    // The end test refuses trailing characters, as in "1.5x", and isfinite refuses "nan" and an
    // overflow such as "1e99". The empty word needs its own test, because strtof then stops at its
    // very end.
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value))
      fail("expected a finite number, found " + PSText::Quoted(word));
    return value;
  };
  auto expect = [&](const char* wanted) {
    const std::string word = words.Next();
    if (word != wanted)
      fail(std::string("expected \"") + wanted + "\", found " + PSText::Quoted(word));
  };
  bool inSolid = false;
  for (std::string word = words.Next(); !word.empty(); word = words.Next()) {
    if (word == "solid" || word == "endsolid") {
      // Both sides are equal in just the two wrong cases: "solid" within a solid (true, true) and
      // "endsolid" outside one (false, false).
      if ((word == "solid") == inSolid) fail(PSText::Quoted(word) + " out of place");
      inSolid = word == "solid";
      words.SkipLine();
      continue;
    }
    if (!inSolid)
      fail(word == "facet" ? std::string("a facet outside a solid")
                           : "expected \"solid\", found " + PSText::Quoted(word));
    if (word != "facet") fail("expected \"facet\" or \"endsolid\", found " + PSText::Quoted(word));
    expect("normal");
    // The values are dropped, but each must still be a finite number.
    for (int i = 0; i < 3; ++i) number();  // recomputed from the vertices when drawn
    expect("outer");
    expect("loop");
    int vertices = 0;
    // Leaves in word the first one that is no "vertex". Surplus vertices are stored too, but the
    // count check below then throws and the mesh is lost with them.
    for (word = words.Next(); word == "vertex"; word = words.Next(), ++vertices)
      for (int i = 0; i < 3; ++i) mesh.positions.push_back(number());
    if (word != "endloop")
      fail("expected \"vertex\" or \"endloop\", found " + PSText::Quoted(word));
    if (vertices != 3)
      fail("a facet of " + std::to_string(vertices) + " vertices (a facet is a triangle)");
    expect("endfacet");
  }
  // Reached when the text stops between facets; a stop within one already fails on an empty word.
  if (inSolid) fail("the solid has no \"endsolid\"");
  return mesh;
}

// Why bytes of size that begin with a binary header saying binarySize are no STL file.
std::string NotStl(std::uint64_t binarySize, std::uint64_t size) {
  return "not an STL file: a binary one of the triangle count in its header takes " +
         std::to_string(binarySize) + " bytes, not " + std::to_string(size) +
         ", and an ASCII one begins with \"solid\"";
}

}  // namespace

VeltraneMesh VeltraneStl::Read(const std::string& path, const std::string& origin) {
  // A file that is neither a binary STL of the size its header says nor text that begins
  // as an ASCII one is refused from its first bytes, before it is read whole (it may be
  // gigabytes of anything).
  std::error_code ec;
  // With ec set instead of an exception, a failure here only skips the early check, and
  // PSFile::Read is tried all the same.
  const std::uint64_t size = std::filesystem::file_size(std::filesystem::u8path(path), ec);
  if (!ec && size >= kHeader) {
    std::string head(kHeader, '\0');
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    if (in.read(&head[0], static_cast<std::streamsize>(kHeader))) {
      // Computed in 64 bits, since a large count times 50 does not fit in 32.
      const std::uint64_t binarySize =
          kHeader + std::uint64_t{Little32(reinterpret_cast<const unsigned char*>(head.data()) +
                                           kHeader - 4)} *
                        kTriangle;
      const std::size_t first = head.find_first_not_of(" \t\r\n");
      // A head of nothing but blanks decides nothing here; Parse judges it on the whole text.
      if (binarySize != size && first != std::string::npos && head.compare(first, 5, "solid") != 0)
        Bad(origin, NotStl(binarySize, size));
    }
  }
  std::string bytes;
  try {
    bytes = PSFile::Read(path);
  } catch (const ProductStructureError& e) {
    throw VeltraneError(VeltraneError::kBadInput, e.what());
  }
  return Parse(bytes, origin);
}

VeltraneMesh VeltraneStl::Parse(const std::string& bytes, const std::string& origin) {
  VeltraneMesh mesh;
  std::uint64_t binarySize = 0;
  bool binary = false;
  if (bytes.size() >= kHeader) {
    const std::uint32_t count =
        Little32(reinterpret_cast<const unsigned char*>(bytes.data()) + kHeader - 4);
    binarySize = kHeader + std::uint64_t{count} * kTriangle;
    // The sizes must match exactly: a count of 12 needs 84 + 12 * 50 = 684 bytes, and one byte
    // more or less sends the file to the ASCII branch.
    binary = binarySize == bytes.size();
    if (binary) mesh = Binary(bytes, count, origin);
  }
  if (!binary) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    // The npos test must come first, as compare would throw on that position. This is only a
    // prefix test: "solidX" passes it and is refused by Ascii.
    if (first == std::string::npos || bytes.compare(first, 5, "solid") != 0)
      Bad(origin, bytes.size() < kHeader ? "not an STL file: too short for a binary one (" +
                                               std::to_string(bytes.size()) +
                                               " bytes), and an ASCII one begins with \"solid\""
                                         : NotStl(binarySize, bytes.size()));
    mesh = Ascii(bytes, origin);
  }
  // Catches well-formed but empty input: a binary file of 84 bytes with count 0, or a solid closed
  // without a facet.
  if (mesh.positions.empty()) Bad(origin, "holds no triangle");
  return mesh;
}
