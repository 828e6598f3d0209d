// The reader's input: a regular file, a pipe or a device, read once from start to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "PSInput.h"
#include "PSJsonReader.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _folder = fs::temp_directory_path() /
              ("veltrane-input-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(_folder);
    fs::create_directories(_folder);
  }
  void TearDown() override { fs::remove_all(_folder); }
  fs::path _folder;
};

TEST_F(InputTest, AFileReadsAsItsText) {
  const std::string sample = Slurp(VELTRANE_SAMPLE_JSON);
  PSInput input = PSInput::OpenFile(VELTRANE_SAMPLE_JSON);
  EXPECT_TRUE(input.IsRegular());
  EXPECT_EQ(input.Size(), sample.size());
  // Looking at the head consumes nothing.
  EXPECT_EQ(input.Head(13), sample.substr(0, 13));
  EXPECT_TRUE(PSJsonReader::Read(input, "f") == PSJsonReader::Read(sample, "t"));
  EXPECT_EQ(input.Offset(), sample.size());
}

TEST_F(InputTest, WhatCannotBeReadIsNamed) {
  const struct {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"missing", (_folder / "none.json").string(),
       (_folder / "none.json").string() + ": cannot read: No such file or directory"},
      {"directory", _folder.string(), _folder.string() + ": cannot read: it is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      PSInput::OpenFile(c.path);
      ADD_FAILURE() << "opened";
    } catch (const ProductStructureError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

#ifndef _WIN32
// A pipe hands its bytes over in pieces, and only once: looking at its head must leave
// them to the reader, and a pipe that does not end is read up to the limit only.
TEST_F(InputTest, APipeIsReadWholeAndBounded) {
  const std::string fifo = (_folder / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string sample = Slurp(VELTRANE_SAMPLE_JSON);
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    for (std::size_t at = 0; at < sample.size(); at += 7)
      if (write(fd, sample.data() + at, std::min<std::size_t>(7, sample.size() - at)) < 0) break;
    close(fd);
  });
  {
    PSInput input = PSInput::OpenFile(fifo);
    EXPECT_FALSE(input.IsRegular());
    EXPECT_EQ(input.Size(), 0u);
    EXPECT_EQ(input.Head(13), sample.substr(0, 13));
    EXPECT_TRUE(PSJsonReader::Read(input, "pipe") == PSJsonReader::Read(sample, "t"));
  }
  writer.join();

  // An endless stream of blanks: the reader stops at the limit. The writer then meets a
  // closed pipe, which must not end this process.
  signal(SIGPIPE, SIG_IGN);
  std::thread endless([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    const std::string blanks(4096, ' ');
    while (write(fd, blanks.data(), blanks.size()) > 0) {
    }
    close(fd);
  });
  try {
    PSInput input = PSInput::OpenFile(fifo, 1 << 20);
    PSJsonReader::Read(input, fifo);
    ADD_FAILURE() << "read";
  } catch (const ProductStructureError& e) {
    EXPECT_EQ(std::string(e.what()), fifo +
                                         ": cannot read: it is not a regular file, and "
                                         "veltrane reads at most 1 MiB from a pipe or a device");
  }
  endless.join();
}

// An endless string from a pipe ends the reading at the bound of one string, long
// before the bound of the whole input.
TEST_F(InputTest, AnEndlessStringFromAPipeEndsAtTheStringBound) {
  const std::string fifo = (_folder / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  signal(SIGPIPE, SIG_IGN);
  std::thread endless([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    const std::string head = "{\"format\": \"";
    const std::string letters(4096, 'x');
    if (write(fd, head.data(), head.size()) > 0)
      while (write(fd, letters.data(), letters.size()) > 0) {
      }
    close(fd);
  });
  {
    PSInput input = PSInput::OpenFile(fifo);
    try {
      PSJsonReader::Read(input, "pipe");
      ADD_FAILURE() << "read";
    } catch (const ProductStructureError& e) {
      EXPECT_EQ(std::string(e.what()),
                "pipe:1:12: a string longer than 16 MiB, the most that one JSON string or "
                "number may hold");
    }
    EXPECT_LE(input.Offset(), PSJsonReader::kMaxToken + 12);
  }
  endless.join();
}

// Endless whitespace from a pipe, which the parser would keep whole, ends the reading
// at the same bound, just past it.
TEST_F(InputTest, EndlessWhitespaceFromAPipeEndsAtTheBound) {
  const std::string fifo = (_folder / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  signal(SIGPIPE, SIG_IGN);
  std::thread endless([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    const std::string head = "{\"format\":";
    const std::string blanks = std::string(4095, ' ') + "\n";
    if (write(fd, head.data(), head.size()) > 0)
      while (write(fd, blanks.data(), blanks.size()) > 0) {
      }
    close(fd);
  });
  {
    PSInput input = PSInput::OpenFile(fifo);
    try {
      PSJsonReader::Read(input, "pipe");
      ADD_FAILURE() << "read";
    } catch (const ProductStructureError& e) {
      // After the key's closing quote, ':' and 4096 lines of 4096 bytes: the byte past
      // the bound ends line 4096.
      EXPECT_EQ(std::string(e.what()),
                "pipe:4096:4096: more than 16 MiB without a JSON string or number (whitespace, "
                "literals and brackets only)");
    }
    EXPECT_LE(input.Offset(), PSJsonReader::kMaxToken + 11);
  }
  endless.join();
}

// A device of endless bytes ends the reading at its first byte.
TEST_F(InputTest, ADeviceOfZerosEndsAtOnce) {
  PSInput input = PSInput::OpenFile("/dev/zero");
  EXPECT_FALSE(input.IsRegular());
  EXPECT_THROW(PSJsonReader::Read(input, "/dev/zero"), ProductStructureError);
  EXPECT_LE(input.Offset(), 1u);
}
#endif

}  // namespace
