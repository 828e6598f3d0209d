// The STL reader: binary files (known by their size, whatever their header says) and
// ASCII ones, each vertex as written; and one clear message for each way a file is not
// a mesh.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "VeltraneError.h"
#include "VeltraneStl.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// Sanitizer builds reserve more address space than a limit on it allows.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The features are asked for in an #if nested under defined(__has_feature): a preprocessor without
// that macro cannot parse __has_feature(...), even behind a false && on the same line.
#define STL_TEST_SANITIZED 1
#endif
#endif

namespace {

// A binary STL file of the triangles (nine coordinates each), under header.
std::string Binary(const std::vector<std::vector<float>>& triangles,
                   const std::string& header = "binary") {
  std::string bytes = header;
  // Cuts a longer header as well as padding a shorter one, so the triangle count starts at byte 80
  // whatever the caller passes.
  bytes.resize(80, ' ');
  const auto count = static_cast<std::uint32_t>(triangles.size());
  // Low byte first whatever the host's byte order, as the format has it: a count of 1 becomes 01
  // 00 00 00.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(count >> (8 * i) & 0xFF);
  for (const auto& triangle : triangles) {
    bytes.append(12, '\0');  // the normal, which the reader does not use
    for (float v : triangle) {
      std::uint32_t bits;
      // Copies the float's bits unchanged, so a NaN reaches the file as a NaN and the coordinates
      // can be compared exactly after parsing.
      std::memcpy(&bits, &v, sizeof bits);
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>(bits >> (8 * i) & 0xFF);
    }
    // The two attribute bytes that close each record. A triangle takes 12 + 36 + 2 = 50 bytes, so
    // a file of one is 80 + 4 + 50 = 134 bytes long, the size that the messages below count on.
    bytes.append(2, '\0');
  }
  return bytes;
}

const std::string kFacet =
    "  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\n      vertex 1 0 0\n"
    "      vertex 0 1 0\n    endloop\n  endfacet\n";

// Gives the text of the refusal, or "no error" when the bytes parse, so that a wrongly accepted
// file shows up as a plain mismatch. An exception of another type is not caught here and fails the
// test that called.
std::string Message(const std::string& bytes) {
  try {
    VeltraneStl::Parse(bytes, "part.stl");
  } catch (const VeltraneError& e) {
    EXPECT_EQ(e.Code(), VeltraneError::kBadInput);
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(Stl, ReadsBinaryAndAsciiFilesAsWritten) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<float> positions;
  } cases[] = {
      {"binary",
       Binary({{0, 0, 0, 2.5f, 0, 0, 0, -1e-3f, 7}}),
       {0, 0, 0, 2.5f, 0, 0, 0, -1e-3f, 7}},
      {"binary under a header that begins like ASCII",
       Binary({{1, 2, 3, 4, 5, 6, 7, 8, 9}}, "solid x"),
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"ascii", "solid part\n" + kFacet + "endsolid part\n", {0, 0, 0, 1, 0, 0, 0, 1, 0}},
      {"ascii of two solids, signs, exponents, tabs and CRLF",
       "solid a b c\r\nfacet normal 0 0 1\r\n\touter loop\r\n\tvertex +1.5e+1 -2 3E-1\r\n"
       "\tvertex 0 0 0\r\n\tvertex 1 1 1\r\n\tendloop\r\nendfacet\r\nendsolid a\r\n"
       "solid\n" +
           kFacet + "endsolid\n",
       {15, -2, 0.3f, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const VeltraneMesh mesh = VeltraneStl::Parse(c.bytes, "part.stl");
    // Exact equality, with no tolerance: "3E-1" has to give the very float that 0.3f is.
    EXPECT_EQ(mesh.positions, c.positions);
    // The reader gives each triangle its own three vertices and no index list, so Triangles() has
    // to count by positions: nine floats each, hence 18 / 9 = 2 for the case of two solids.
    EXPECT_TRUE(mesh.indices.empty());
    EXPECT_EQ(mesh.Triangles(), c.positions.size() / 9);
  }
}

TEST(Stl, RefusesWhatIsNoMeshWithOneMessage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A sound file of 134 bytes; the case cut short drops its last byte, so its count still asks for
  // 134 while 133 are there.
  const std::string one = Binary({{0, 0, 0, 1, 0, 0, 0, 1, 0}});
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "",
       "part.stl: not an STL file: too short for a binary one (0 bytes), and an "
       "ASCII one begins with \"solid\""},
      {"binary cut short", one.substr(0, one.size() - 1),
       "part.stl: not an STL file: a binary one of the triangle count in its header takes 134 "
       "bytes, not 133, and an ASCII one begins with \"solid\""},
      {"binary without triangles", Binary({}), "part.stl: holds no triangle"},
      {"binary coordinate not a number", Binary({{0, 0, 0, 1, nan, 0, 0, 1, 0}}),
       "part.stl: triangle 1: a coordinate is no finite number"},
      {"ascii without facets", "solid empty\nendsolid empty\n", "part.stl: holds no triangle"},
      {"ascii facet of four vertices",
       "solid q\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 1 1 0\n"
       "vertex 0 1 0\nendloop\nendfacet\nendsolid q\n",
       "part.stl: line 8: a facet of 4 vertices (a facet is a triangle)"},
      {"ascii number with a tail", "solid q\nfacet normal 0 0 1\nouter loop\nvertex 0 0 1.0x\n",
       "part.stl: line 4: expected a finite number, found \"1.0x\""},
      {"ascii infinity", "solid q\nfacet normal 0 0 1\nouter loop\nvertex 0 inf 0\n",
       "part.stl: line 4: expected a finite number, found \"inf\""},
      {"ascii cut short", "solid q\n" + kFacet, "part.stl: line 9: the solid has no \"endsolid\""},
      {"ascii stray word",
       "solid q\n" + kFacet +
           "facet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
           "edge\n",
       "part.stl: line 12: expected \"vertex\" or \"endloop\", found \"edge\""},
      {"ascii facet outside a solid", "solid q\nendsolid q\n" + kFacet,
       "part.stl: line 3: a facet outside a solid"},
      {"ascii stray word between facets", "solid q\n" + kFacet + "vertex 0 0 0\n",
       "part.stl: line 9: expected \"facet\" or \"endsolid\", found \"vertex\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole message is compared, so a change of wording, line number or byte count in the
    // reader has to be made here too.
    EXPECT_EQ(Message(c.bytes), c.message);
  }
}

TEST(Stl, NamesAFileThatCannotBeRead) {
  try {
    VeltraneStl::Read("/no/such/folder/part.stl", "part.stl");
    ADD_FAILURE() << "read";
  } catch (const VeltraneError& e) {
    // Looks for this part alone, which leaves the rest of the message free to differ.
    EXPECT_NE(std::string(e.what()).find("cannot read"), std::string::npos) << e.what();
  }
}

// A file that is no STL is refused from its first bytes: a sparse file of 1 GiB of zeros
// is not read whole (its header's count of no triangle takes 84 bytes), which a process
// that may not hold half a gigabyte shows, where the system allows such a limit.
TEST(Stl, AFileThatIsNoStlIsRefusedBeforeItIsRead) {
  // The random number keeps test processes that run at the same time from sharing one file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("veltrane-stl-sparse-" + std::to_string(std::random_device{}()) + ".stl");
  // resize_file needs a file that exists. The temporary stream closes at the end of this
  // statement, before the size is changed.
  std::ofstream(path, std::ios::binary).put('\0');
  std::filesystem::resize_file(path, std::uint64_t{1} << 30);
  const std::string wanted =
      "sparse.stl: not an STL file: a binary one of the triangle count in its header takes 84 "
      "bytes, not 1073741824, and an ASCII one begins with \"solid\"";
  // Catches std::exception and not just VeltraneError: under the memory limit, a read of the whole
  // file would end in std::bad_alloc, whose text then differs from the wanted one.
  const auto message = [&] {
    try {
      VeltraneStl::Read(path.string(), "sparse.stl");
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("read");
  };
  EXPECT_EQ(message(), wanted);
#if !defined(_WIN32) && !defined(STL_TEST_SANITIZED)
  // The limit is set in a child, since it would otherwise bind the rest of the test run.
  const pid_t child = fork();
  if (child == 0) {
    // 2^29 bytes, half of the file's 2^30, for both the soft and the hard limit.
    const rlimit half{rlim_t{1} << 29, rlim_t{1} << 29};
    setrlimit(RLIMIT_AS, &half);
    // _exit skips the exit handlers and buffered output copied from the parent; the exit status
    // alone carries the result back.
    _exit(message() == wanted ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFEXITED comes first because a child killed by a signal has no exit status to read.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif
  std::filesystem::remove(path);
}
