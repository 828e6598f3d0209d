#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>

#include "VeltraneOutput.h"

namespace {

// What the stream writes reaches the file, and the stream gets its own buffer back.
TEST(Output, PassesTheAnswerOnAndPutsTheBufferBack) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::ostringstream text;
  std::ostream& stream = text;
  std::streambuf* const own = stream.rdbuf();
  {
    VeltraneOutput output(stream, file);
    EXPECT_EQ(stream.rdbuf(), &output);
    stream << "line " << 1 << '\n' << std::string(100000, 'x');
    stream.flush();
    EXPECT_TRUE(stream.good());
    EXPECT_EQ(output.Error(), 0);
  }
  EXPECT_EQ(stream.rdbuf(), own);
  std::rewind(file);
  std::string read(100010, '\0');
  read.resize(std::fread(&read[0], 1, read.size(), file));
  std::fclose(file);
  EXPECT_EQ(read, "line 1\n" + std::string(100000, 'x'));
}

#if !defined(_WIN32)
// A write that fails keeps the system's reason, whether it fails in a flush or while
// the C stream's buffer overflows.
TEST(Output, KeepsTheReasonOfAFailedWrite) {
  const struct {
    const char* name;
    std::size_t size;
    bool flush;
  } cases[] = {{"flushed", 10, true}, {"beyond the C stream's buffer", 1 << 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::ostringstream stream;
    {
      VeltraneOutput output(stream, full);
      stream << std::string(c.size, 'x');
      if (c.flush) stream.flush();
      EXPECT_TRUE(stream.bad());
      EXPECT_EQ(output.Error(), ENOSPC);
    }
    std::fclose(full);
  }
}
#endif

}  // namespace
