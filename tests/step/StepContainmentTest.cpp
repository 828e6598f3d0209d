// The child process that reads a STEP file: what comes back when its job succeeds,
// fails, crashes, hangs or runs out of memory, and the encoding of the document that it
// hands back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "StepContainment.h"
#include "StepStructureCodec.h"

namespace {

// A document with what the encoding must carry exactly: every kind of value at its
// edges, text with bytes of every kind, placements whose reals keep every bit.
ProductStructure EdgeDocument() {
  ProductStructure doc;
  doc.root = "top";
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

std::vector<std::string> Probe(const char* mode) { return {VELTRANE_STEP_PROBE, mode}; }

TEST(StepContainment, HandsBackTheDocumentAndTheProgress) {
  for (const char* mode : {"document", "stdout"}) {
    SCOPED_TRACE(mode);
    std::vector<std::pair<double, std::string>> seen;
    const ProductStructure back = StepContainment::Run(
        "f.stp", Probe(mode), Limits(60),
        [&](double fraction, const std::string& stage) { seen.emplace_back(fraction, stage); });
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

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZED_BUILD 1
#endif

TEST(StepContainment, MemoryBeyondTheLimitEndsAsAnError) {
#if defined(SANITIZED_BUILD)
  GTEST_SKIP() << "sanitizer builds reserve more address space than any limit";
#else
  EXPECT_EQ(Message([] { StepContainment::Run("f.stp", Probe("hoard"), Limits(60, 256)); }),
            "f.stp: the STEP reader ran out of memory (limit 256 MB); "
            "VELTRANE_STEP_MEMORY_LIMIT sets the limit");
#endif
}

TEST(StepLimits, ComeFromTheEnvironment) {
  ::setenv("VELTRANE_STEP_TIME_LIMIT", "2.5", 1);
  ::setenv("VELTRANE_STEP_MEMORY_LIMIT", "300", 1);
  const StepLimits limits = StepLimits::FromEnvironment();
  EXPECT_EQ(limits.seconds, 2.5);
  EXPECT_EQ(limits.megabytes, 300u);
  for (const char* bad : {"0", "-1", "ten", "5s", "nan"}) {
    SCOPED_TRACE(bad);
    ::setenv("VELTRANE_STEP_TIME_LIMIT", bad, 1);
    EXPECT_EQ(
        Message([] { StepLimits::FromEnvironment(); }),
        std::string("VELTRANE_STEP_TIME_LIMIT: expected a number above 0, found \"") + bad + "\"");
  }
  ::unsetenv("VELTRANE_STEP_TIME_LIMIT");
  ::unsetenv("VELTRANE_STEP_MEMORY_LIMIT");
  const StepLimits defaults = StepLimits::FromEnvironment();
  EXPECT_EQ(defaults.seconds, 600);
  EXPECT_GE(defaults.megabytes, 1024u);
}

}  // namespace
