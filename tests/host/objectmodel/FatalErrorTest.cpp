#include <gtest/gtest.h>

#include "KORHostServices.h"

namespace {

// A fatal error writes the message, each non-null detail and the source position to
// stderr and stops the process with exit code 3, also when everything but the
// position is missing.
TEST(FatalErrorDeathTest, WritesTheMessageAndExitsWithCodeThree) {
  // The child process runs the test binary again from the start, which is safe with the
  // threads that the host may have started (and the only way on Windows).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(KORFatalError("no session", "part", nullptr, "rep", "Session.cpp", 42),
              testing::ExitedWithCode(3),
              "fatal error: no session part rep \\(Session\\.cpp:42\\)");
  EXPECT_EXIT(KORFatalError(nullptr, nullptr, nullptr, nullptr, nullptr, 7),
              testing::ExitedWithCode(3), "fatal error:  \\(\\?:7\\)");
}

}  // namespace
