// The child process that reads a STEP file: what comes back when its job succeeds,
// fails, crashes, hangs or runs out of memory, and the encoding of the document that it
// hands back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "../document/DocumentVariants.h"
#include "StepContainment.h"
#include "StepMeshCodec.h"
#include "StepStructureCodec.h"

namespace {

// A document with what the encoding must carry exactly: every kind of value at its
// edges, text with bytes of every kind, placements whose reals keep every bit.
ProductStructure EdgeDocument() {
  ProductStructure doc;
  doc.root = "top";
  doc.modules = {"VeltraneExample", std::string("m\0\xFF", 3)};
  doc.lengthUnit = {"inch", 0.0254};
  PSReference top;
  top.id = "top";
  top.name = std::string("T\0p \xC3\xA9 \"q\"", 11);
  top.type = "TestAssembly";
  PSValue b, i, r, s;
  b.kind = PSValue::Kind::Boolean;
  b.boolean = true;
  i.kind = PSValue::Kind::Integer;
  i.integer = std::numeric_limits<std::int64_t>::min();
  r.kind = PSValue::Kind::Real;
  r.real = -0.0;
  s.kind = PSValue::Kind::String;
  s.text = "";
  top.attributes = {{"b", b}, {"i", i}, {"r", r}, {"s", s}};
  doc.references.push_back(top);
  PSReference leaf;
  leaf.id = "leaf";
  leaf.name = "leaf";
  doc.references.push_back(leaf);
  PSInstance instance;
  instance.id = "leaf.1";
  instance.name = "Leaf 1";
  instance.father = "top";
  instance.reference = "leaf";
  instance.placement.rotation = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  instance.placement.translation = {0.1, std::numeric_limits<double>::denorm_min(), 1e300};
  doc.instances.push_back(instance);
  PSRepReference rep;
  rep.id = "leaf/shape";
  rep.name = "leaf";
  rep.geometry = "parts/leaf shape.stl";
  doc.repReferences.push_back(rep);
  PSRepInstance repInstance;
  repInstance.id = "leaf/shape-instance";
  repInstance.father = "leaf";
  repInstance.reference = "leaf/shape";
  doc.repInstances.push_back(repInstance);
  doc.leftOut = {"product \"raw\": no assembly uses it", ""};
  return doc;
}

std::string Message(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProductStructureError& e) {
    return e.what();
  }
  return "no error";
}

StepLimits Limits(double seconds, std::size_t megabytes = 0) {
  StepLimits limits;
  limits.seconds = seconds;
  limits.megabytes = megabytes;
  return limits;
}

TEST(StepStructureCodec, CarriesEveryMemberExactly) {
  const ProductStructure doc = EdgeDocument();
  const std::string bytes = StepStructureCodec::Encode(doc);
  EXPECT_TRUE(StepStructureCodec::Decode(bytes, "t") == doc);
  EXPECT_TRUE(
      std::signbit(StepStructureCodec::Decode(bytes, "t").references[0].attributes.at("r").real));
  // Every cut of the bytes short of the whole is refused, and so is a byte too many.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_EQ(Message([&] { StepStructureCodec::Decode(bytes.substr(0, size), "t"); }),
              "t: the STEP reader's answer is cut short or garbled")
        << size;
  EXPECT_NE(Message([&] { StepStructureCodec::Decode(bytes + "x", "t"); }), "no error");
}

// An answer that claims far more objects than its bytes hold is garbled, and decoding it
// takes memory for what the bytes hold only: here five million references in five
// megabytes, decoded under a limit of memory that they would pass many times over.
// A mesh comes back as it went; bytes that the caller could not use as a mesh (cut
// short, an index past the vertices, a position that is no number, a mesh without a
// triangle, a kind of no name, bytes after it) are refused.
TEST(StepMeshCodec, CarriesAMeshAndRefusesWhatCannotBeUsed) {
  StepMesh mesh;
  mesh.representation = std::string("a/\0shape \xC3\xA9", 12);
  mesh.failure = "2 of its 8 faces got no triangle";
  mesh.positions = {0, -0.0f, 1e-45f, 3.4e38f, -1, 2, 0.5f, 0.25f, 7};
  mesh.indices = {0, 1, 2, 2, 1, 0};
  const std::string bytes = StepMeshCodec::Encode(mesh);
  const StepMesh back = StepMeshCodec::Decode(bytes, "t");
  EXPECT_EQ(back.representation, mesh.representation);
  EXPECT_EQ(back.kind, StepMesh::Kind::Meshed);
  EXPECT_EQ(back.failure, mesh.failure);
  EXPECT_EQ(std::memcmp(back.positions.data(), mesh.positions.data(), 9 * sizeof(float)), 0);
  EXPECT_EQ(back.indices, mesh.indices);
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_NE(Message([&] { StepMeshCodec::Decode(bytes.substr(0, size), "t"); }), "no error")
        << size;

  StepMesh failed;
  failed.representation = "b";
  failed.kind = StepMesh::Kind::Failed;
  failed.failure = "Open CASCADE failed on it";
  failed.positions = {1, 2, 3};  // not sent: a failed mesh has none
  const StepMesh failedBack = StepMeshCodec::Decode(StepMeshCodec::Encode(failed), "t");
  EXPECT_EQ(failedBack.kind, StepMesh::Kind::Failed);
  EXPECT_EQ(failedBack.failure, failed.failure);
  EXPECT_TRUE(failedBack.positions.empty());

  StepMesh pastVertices = mesh, notANumber = mesh, noTriangle = mesh, infinite = mesh;
  pastVertices.indices[4] = 3;
  notANumber.positions[5] = std::nanf("");
  infinite.positions[0] = -std::numeric_limits<float>::infinity();
  noTriangle.indices.clear();
  std::string unknownKind = bytes;
  unknownKind[4 + 8 + mesh.representation.size()] = 3;
  const struct {
    const char* name;
    std::string bytes;
  } bad[] = {{"an index past the vertices", StepMeshCodec::Encode(pastVertices)},
             {"a position that is no number", StepMeshCodec::Encode(notANumber)},
             {"an infinite position", StepMeshCodec::Encode(infinite)},
             {"a mesh without a triangle", StepMeshCodec::Encode(noTriangle)},
             {"a kind of no name", unknownKind},
             {"a byte after it", bytes + "x"},
             {"no mesh at all", "VPS1"}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Message([&] { StepMeshCodec::Decode(c.bytes, "t"); }),
              "t: the STEP reader's answer is cut short or garbled");
  }
}

TEST(StepStructureCodec, ACountBeyondTheBytesTakesNoMemoryForIt) {
#if defined(VELTRANE_SANITIZED)
  GTEST_SKIP() << "sanitizer builds reserve more memory than any limit";
#else
  ProductStructure doc;
  PSReference marked;
  marked.id = "MARKER";
  doc.references.push_back(marked);
  std::string bytes = StepStructureCodec::Encode(doc);
  // The list's count comes before the first reference, whose id comes first.
  const std::size_t id = bytes.find("MARKER");
  ASSERT_NE(id, std::string::npos);
  const std::uint64_t claimed = 5000000;
  std::memcpy(&bytes[id - 2 * sizeof claimed], &claimed, sizeof claimed);
  bytes.append(claimed, '\0');
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit data{std::size_t(256) << 20, RLIM_INFINITY};
    ::setrlimit(RLIMIT_DATA, &data);
    try {
      StepStructureCodec::Decode(bytes, "t");
    } catch (const ProductStructureError& e) {
      ::_exit(std::string(e.what()) == "t: the STEP reader's answer is cut short or garbled" ? 0
                                                                                             : 3);
    } catch (const std::bad_alloc&) {
      ::_exit(4);
    }
    ::_exit(5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif
}

// A document that differs from another in any one member comes back with that
// difference, whichever member it is.
TEST(StepStructureCodec, CarriesAChangeOfAnyOneMember) {
  const ProductStructure full = DocumentVariants::Full();
  ProductStructure changed = full;
  DocumentVariants::EachChange(changed, "", [&](const std::string& member) {
    SCOPED_TRACE(member);
    const ProductStructure decoded =
        StepStructureCodec::Decode(StepStructureCodec::Encode(changed), "t");
    EXPECT_TRUE(decoded == changed);
    EXPECT_FALSE(decoded == full);
  });
}

std::vector<std::string> Probe(const char* mode) { return {VELTRANE_STEP_PROBE, mode}; }

// What the process writes on its error output while run runs.
std::string ErrorOutputOf(const std::function<void()>& run) {
  std::fflush(stderr);
  char name[] = "/tmp/veltrane-stderr-XXXXXX";
  const int file = ::mkstemp(name);
  EXPECT_GE(file, 0);
  const int saved = ::dup(2);
  ::dup2(file, 2);
  run();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  std::ifstream in(name);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(name);
  return text;
}

TEST(StepContainment, HandsBackTheDocumentAndTheProgress) {
  // Also under limits of time too large for the clock or for a process's limits.
  const struct {
    const char* mode;
    StepLimits limits;
  } cases[] = {{"document", Limits(60)},    {"stdout", Limits(60)},
               {"stderr", Limits(60)},      {"document", Limits(1e10)},
               {"document", Limits(1e300)}, {"document", Limits(60, std::size_t(1) << 40)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.limits.seconds));
    std::vector<std::pair<double, std::string>> seen;
    ProductStructure back;
    const std::string errorOutput = ErrorOutputOf([&] {
      back = StepContainment::Run(
          "f.stp", Probe(c.mode), c.limits,
          [&](double fraction, const std::string& stage) { seen.emplace_back(fraction, stage); });
    });
#if !defined(VELTRANE_SANITIZED)
    EXPECT_EQ(errorOutput, "");
#endif
    EXPECT_EQ(back.root, "top");
    EXPECT_EQ(back.lengthUnit.name, "inch");
    ASSERT_EQ(back.references.size(), 1u);
    EXPECT_EQ(back.references[0].name, "Top \xC3\xA9");
    EXPECT_EQ(back.leftOut, std::vector<std::string>{"one line"});
    EXPECT_EQ(seen,
              (std::vector<std::pair<double, std::string>>{{0.25, "reading"}, {1.0, "building"}}));
  }
}

// Whatever the reader does, the caller gets one error naming the file, and goes on.
TEST(StepContainment, EveryWayOfFailingEndsAsAnErrorNamingTheFile) {
  const struct {
    const char* mode;
    StepLimits limits;
    const char* message;
  } cases[] = {
      {"error", Limits(60), "f.stp: no product in the file"},
      {"crash", Limits(60), "f.stp: the STEP reader crashed (signal 11"},
      {"abort", Limits(60), "f.stp: the STEP reader crashed (signal 6"},
      // A crash far from the limit of memory is a crash.
      {"abort", Limits(60, 8192), "f.stp: the STEP reader crashed (signal 6"},
      {"hang", Limits(0.5), "f.stp: the STEP reader did not finish within 0.5 s"},
      {"exit", Limits(60), "f.stp: the STEP reader stopped with exit code 7"},
      {"throw", Limits(60), "f.stp: the STEP reader failed: odd"},
      {"cut", Limits(60), "f.stp: the STEP reader's answer is cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string message =
        Message([&] { StepContainment::Run("f.stp", Probe(c.mode), c.limits); });
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
  }
  EXPECT_EQ(Message([] { StepContainment::Run("f.stp", {"/no/such/reader"}, Limits(60)); }),
            "f.stp: cannot start the STEP reader /no/such/reader: No such file or directory");
}

// Each mesh reaches the caller as it comes, so that those sent before the reader failed
// are kept; a mesh where a document was asked for, a document where meshes were, and a
// mesh that does not decode end the reading as an error naming the file.
TEST(StepContainment, HandsBackEachMeshAsItComes) {
  const struct {
    const char* mode;
    bool meshes;  // RunMeshes, or Run
    std::vector<std::string> got;
    const char* message;
  } cases[] = {
      {"meshes", true, {"a/shape 1 ", "b/shape 0 ", "c/shape 0 no triangle"}, "no error"},
      {"meshes-crash", true, {"a/shape 1 "}, "f.stp: the STEP reader crashed (signal 11"},
      {"mesh-garbled",
       true,
       {},
       "f.stp: the STEP reader's answer is garbled: a mesh that does not decode"},
      {"meshes",
       false,
       {},
       "f.stp: the STEP reader's answer is garbled: a mesh, where a document was asked for"},
      {"document", true, {}, "f.stp: the STEP reader's answer is cut short or garbled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.meshes ? " as meshes" : " as a document"));
    std::vector<std::string> got;
    const std::string message = Message([&] {
      if (!c.meshes) {
        StepContainment::Run("f.stp", Probe(c.mode), Limits(60));
        return;
      }
      StepContainment::RunMeshes("f.stp", Probe(c.mode), Limits(60), {}, [&got](StepMesh mesh) {
        got.push_back(mesh.representation + " " + std::to_string(mesh.indices.size() / 3) + " " +
                      mesh.failure);
      });
    });
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    EXPECT_EQ(got, c.got);
  }
}

// A program that the system's loader cannot start is told in the loader's words, on the
// one line of the error.
TEST(StepContainment, AReaderThatCannotStartIsToldInOneLine) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("veltrane-loader-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string program = (folder / "reader").string();
  std::ofstream(program) << "#!/bin/sh\n"
                            "echo \"$0: error while loading shared libraries: libnone.so: cannot "
                            "open shared object file: No such file or directory\" >&2\n"
                            "echo second line >&2\n"
                            "exit 127\n";
  ::chmod(program.c_str(), 0755);
  std::string errorOutput;
  const std::string message = Message([&] {
    errorOutput =
        ErrorOutputOf([&] { StepContainment::Run("f.stp", {program}, Limits(60, 4096)); });
  });
  EXPECT_EQ(message, "f.stp: cannot start the STEP reader " + program +
                         ": error while loading shared libraries: libnone.so: cannot open shared "
                         "object file: No such file or directory");
#if !defined(VELTRANE_SANITIZED)
  EXPECT_EQ(errorOutput, "");
#endif
  std::filesystem::remove_all(folder);
}

bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // "pid (name) S ...": gone, or dead and not yet reaped by its new parent.
  const std::size_t name = text.rfind(')');
  return name != std::string::npos && name + 2 < text.size() && text[name + 2] != 'Z';
}

// Whether the process ends within ten seconds (an end may take a moment to show); one
// that does not is killed, so that no test leaves it behind.
bool EndsSoon(pid_t pid) {
  for (int i = 0; i < 400; ++i) {
    if (!Running(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ::kill(pid, SIGKILL);
  return false;
}

TEST(StepContainment, TheReaderDiesWithItsCaller) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t caller = ::fork();
  ASSERT_GE(caller, 0);
  if (caller == 0) {
    // The caller: runs a reader that tells its number, then waits for it for ever.
    ::close(fds[0]);
    try {
      StepContainment::Run("f.stp", Probe("pid-hang"), Limits(600),
                           [&](double, const std::string& stage) {
                             const std::string line = stage + "\n";
                             if (::write(fds[1], line.data(), line.size()) < 0) ::_exit(3);
                           });
    } catch (...) {
    }
    ::_exit(2);
  }
  ::close(fds[1]);
  std::string line;
  char c = 0;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(fds[0]);
  const pid_t reader = static_cast<pid_t>(std::atoi(line.c_str()));
  ASSERT_GT(reader, 0) << line;
  EXPECT_TRUE(Running(reader));
  ::kill(caller, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(caller, &status, 0), caller);
  // The system kills the reader as its caller ends.
  EXPECT_TRUE(EndsSoon(reader));
}

// A reader that misbehaves costs the caller neither memory nor its time limit: a frame
// that claims more than the file could make, or of no kind a reader sends, ends the
// reading as soon as its header comes; a reader that closes its pipes and never ends is
// stopped at its limit.
TEST(StepContainment, AMisbehavingReaderIsStoppedAtOnce) {
  const struct {
    const char* mode;
    double seconds;
    const char* message;
  } cases[] = {
      {"huge-frame", 600,
       "f.stp: the STEP reader's answer is garbled: a frame of 9223372036854775808 bytes, where "
       "at most 16777216 can come from this file"},
      {"unknown-frame", 600,
       "f.stp: the STEP reader's answer is garbled: a frame of an unknown kind"},
      {"close-hang", 1,
       "f.stp: the STEP reader did not finish within 1 s (VELTRANE_STEP_TIME_LIMIT sets the "
       "limit)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(Message([&] { StepContainment::Run("f.stp", Probe(c.mode), Limits(c.seconds)); }),
              c.message);
  }
}

// A process that the reader started and that holds its pipes neither keeps the caller
// waiting once the reader has answered, nor outlives the reading: the reader's whole
// process group is killed, after an answer as at the time limit.
TEST(StepContainment, WhatTheReaderStartedEndsWithIt) {
  const struct {
    const char* mode;
    double seconds;
    const char* message;  // "" for the document
  } cases[] = {
      {"grandchild", 600, ""},
      {"grandchild-hang", 1,
       "f.stp: the STEP reader did not finish within 1 s (VELTRANE_STEP_TIME_LIMIT sets the "
       "limit)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    pid_t grandchild = 0;
    ProductStructure back;
    const std::string message = Message([&] {
      back = StepContainment::Run("f.stp", Probe(c.mode), Limits(c.seconds),
                                  [&](double, const std::string& stage) {
                                    if (stage != "reading" && stage != "building")
                                      grandchild = static_cast<pid_t>(std::atoi(stage.c_str()));
                                  });
    });
    EXPECT_EQ(message, *c.message ? c.message : "no error");
    if (!*c.message) {
      EXPECT_EQ(back.root, "top");
    }
    ASSERT_GT(grandchild, 0);
    // Killed, and reaped by the system once its parent, the reader, is gone.
    EXPECT_TRUE(EndsSoon(grandchild));
  }
}

// A reader that another process kills is told as killed from outside, not as a crash or
// as its time limit.
TEST(StepContainment, AReaderKilledFromOutsideIsToldSo) {
  const struct {
    int signal;
    const char* message;
  } cases[] = {
      {SIGKILL,
       "f.stp: the STEP reader was killed from outside (signal 9, Killed) reading the file: by "
       "another process, or by the system for want of memory"},
      {SIGTERM,
       "f.stp: the STEP reader was killed from outside (signal 15, Terminated) reading "
       "the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    EXPECT_EQ(Message([&] {
                StepContainment::Run(
                    "f.stp", Probe("pid-hang"), Limits(600), [&](double, const std::string& stage) {
                      ::kill(static_cast<pid_t>(std::atoi(stage.c_str())), c.signal);
                    });
              }),
              c.message);
  }
}

// However the reader ends when memory runs out, the caller is told so in one message:
// an allocation that fails, a crash or an error of another kind after memory ran out, or a
// limit too small for the program's libraries to be loaded.
TEST(StepContainment, MemoryBeyondTheLimitEndsAsAnError) {
#if defined(VELTRANE_SANITIZED)
  GTEST_SKIP() << "sanitizer builds reserve more address space than any limit";
#else
  const struct {
    const char* mode;
    std::size_t megabytes;
    const char* note;
  } cases[] = {
      {"hoard", 256, ""},
      {"hoard-abort", 256, ""},
      {"hoard-fail", 256, ""},
      {"document", 1, ", too little for it to start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string message;
    const std::string errorOutput = ErrorOutputOf([&] {
      message =
          Message([&] { StepContainment::Run("f.stp", Probe(c.mode), Limits(60, c.megabytes)); });
    });
    EXPECT_EQ(message, "f.stp: the STEP reader ran out of memory (limit " +
                           std::to_string(c.megabytes) + " MB" + c.note +
                           "); VELTRANE_STEP_MEMORY_LIMIT sets the limit");
    EXPECT_EQ(errorOutput, "");
  }
#endif
}

TEST(StepLimits, ComeFromTheEnvironment) {
  ::setenv("VELTRANE_STEP_TIME_LIMIT", "2.5", 1);
  ::setenv("VELTRANE_STEP_MEMORY_LIMIT", "300", 1);
  const StepLimits limits = StepLimits::FromEnvironment();
  EXPECT_EQ(limits.seconds, 2.5);
  EXPECT_EQ(limits.megabytes, 300u);
  for (const char* bad :
       {"0", "-1", "ten", "5s", "nan", "0x10", " 5", "5 ", "inf", "+5", "1e", ".", "1e999"}) {
    SCOPED_TRACE(bad);
    ::setenv("VELTRANE_STEP_TIME_LIMIT", bad, 1);
    EXPECT_EQ(
        Message([] { StepLimits::FromEnvironment(); }),
        std::string("VELTRANE_STEP_TIME_LIMIT: expected a number above 0, found \"") + bad + "\"");
  }
  // Decimal, whatever its form; a long value is quoted as an excerpt.
  const struct {
    const char* text;
    double seconds;
  } good[] = {{"07", 7}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"2.5E-1", 0.25}};
  for (const auto& g : good) {
    SCOPED_TRACE(g.text);
    ::setenv("VELTRANE_STEP_TIME_LIMIT", g.text, 1);
    EXPECT_EQ(StepLimits::FromEnvironment().seconds, g.seconds);
  }
  ::setenv("VELTRANE_STEP_MEMORY_LIMIT", std::string(2000, '7').append("x").c_str(), 1);
  EXPECT_EQ(Message([] { StepLimits::FromEnvironment(); }),
            "VELTRANE_STEP_MEMORY_LIMIT: expected a number above 0, found \"" +
                std::string(64, '7') + "...\" (2001 bytes)");
  ::setenv("VELTRANE_STEP_MEMORY_LIMIT", "300", 1);
  ::setenv("VELTRANE_STEP_TIME_LIMIT", "2.5", 1);
  // Limits beyond any machine's are taken as they are, without overflow.
  ::setenv("VELTRANE_STEP_TIME_LIMIT", "1e16", 1);
  ::setenv("VELTRANE_STEP_MEMORY_LIMIT", "1e30", 1);
  const StepLimits large = StepLimits::FromEnvironment();
  EXPECT_EQ(large.seconds, 1e16);
  EXPECT_EQ(large.megabytes, std::size_t(1) << 40);
  ::unsetenv("VELTRANE_STEP_TIME_LIMIT");
  ::unsetenv("VELTRANE_STEP_MEMORY_LIMIT");
  const StepLimits defaults = StepLimits::FromEnvironment();
  EXPECT_EQ(defaults.seconds, 600);
  EXPECT_GE(defaults.megabytes, 1024u);
}

}  // namespace
