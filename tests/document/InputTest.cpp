// The reader's input: a regular file, a pipe or a device, read once from start to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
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
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(std::random_device{}()));  // runs beside each other differ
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

// Whether a document names a member at its top level is found by a pass that leaves the
// reading where it was: a member anywhere among the others, past the first blocks of a
// file too, but not a key of an object within, nor a string value; a key written with
// escapes may be it.
TEST_F(InputTest, AMemberOfTheTopLevelIsFoundAheadOfTheReading) {
  const std::string head = R"({"format": "veltrane-product-structure/1", "root": "a", )";
  const std::string lists = R"("references": [{"id": "a", "attributes": {"modules": 1}}])";
  const std::string far(200000, ' ');  // past the first blocks
  const struct {
    const char* name;
    std::string text;
    bool found;
  } cases[] = {
      {"first", head + R"("modules": ["M"], )" + lists + "}", true},
      {"last, far on", head + lists + "," + far + R"("modules": ["M"]})", true},
      {"none", head + lists + "}", false},
      {"a nested key, a value, a longer key",
       head + lists + R"(, "leftOut": ["modules"], "modulesX": 1})", false},
      {"in a string with escapes", head + R"("x": ""modules": [], \", )" + lists + "}", false},
      {"a key with escapes", head + lists + R"(, "modules": ["M"]})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PSInput text = PSInput::OfText(c.text);
    EXPECT_EQ(text.MayHaveMember("modules"), c.found);
    const fs::path path = _folder / "doc.json";
    std::ofstream(path, std::ios::binary) << c.text;
    PSInput file = PSInput::OpenFile(path.string());
    EXPECT_EQ(file.Head(13), c.text.substr(0, 13));
    EXPECT_EQ(file.MayHaveMember("modules"), c.found);
    EXPECT_EQ(file.Rest(), c.text);
  }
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
    // A pipe cannot be read twice: it may have any member.
    EXPECT_TRUE(input.MayHaveMember("modules"));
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

// Endless input from a pipe ends the reading just past the bound of one token, long
// before the bound of the whole input: an endless string, and endless whitespace, which
// the parser would keep whole.
TEST_F(InputTest, EndlessInputFromAPipeEndsAtTheTokenBound) {
  const struct {
    const char* name;
    std::string head;   // written once
    std::string chunk;  // then written for ever
    const char* message;
    std::size_t past;  // how far past the bound the reading may get
  } cases[] = {
      {"string", "{\"format\": \"", std::string(4096, 'x'),
       "pipe:1:12: a string longer than 16 MiB, the most that one JSON string or number may "
       "hold",
       12},
      // After the key's closing quote, ':' and 4096 lines of 4096 bytes: the byte past the
      // bound ends line 4096.
      {"whitespace", "{\"format\":", std::string(4095, ' ') + "\n",
       "pipe:4096:4096: more than 16 MiB without a JSON string or number (whitespace, "
       "literals and brackets only)",
       11},
  };
  signal(SIGPIPE, SIG_IGN);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fifo = (_folder / c.name).string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread endless([&] {
      const int fd = open(fifo.c_str(), O_WRONLY);
      if (write(fd, c.head.data(), c.head.size()) > 0)
        while (write(fd, c.chunk.data(), c.chunk.size()) > 0) {
        }
      close(fd);
    });
    {
      PSInput input = PSInput::OpenFile(fifo);
      try {
        PSJsonReader::Read(input, "pipe");
        ADD_FAILURE() << "read";
      } catch (const ProductStructureError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
      EXPECT_LE(input.Offset(), PSJsonReader::kMaxToken + c.past);
    }
    endless.join();
  }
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
