/*
 * Runs real child programs through the manager's RunProcess and checks what comes back: the
 * success flag and the output text it fills in.
 */
#include <gtest/gtest.h>

#include <string>

#include "suite/services/zevaro_manager.h"
#include "support/temp_dir.h"

namespace {

class RunProcessTest : public ::testing::Test {
 protected:
  TTempDir dir_;
  // Uses dir_ in its initializer, so it must stay declared after it.
  TZevaroManager manager_{"zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(), 19027};
};

TEST_F(RunProcessTest, CapturesOutputAndErrorOutputTrimmed) {
  std::string output;
  EXPECT_TRUE(manager_.RunProcess("sh", {"-c", "echo '  out'; echo err >&2"}, output, 5000));
  EXPECT_EQ(output, "out\nerr");
}

TEST_F(RunProcessTest, ArgumentsReachTheChildUnchangedWithoutAShell) {
  std::string output;
  const std::string tricky = "two words \"quoted\" $(touch hacked) ; `x`";
  // The empty second argument follows the bar, so the output ends in "|". A shell would have run
  // the touch and left a file behind.
  EXPECT_TRUE(manager_.RunProcess("printf", {"%s|%s", tricky, ""}, output, 5000));
  EXPECT_EQ(output, tricky + "|");
  EXPECT_FALSE(std::filesystem::exists("hacked"));
}

TEST_F(RunProcessTest, ANonZeroExitIsAFailureThatKeepsTheOutput) {
  std::string output;
  EXPECT_FALSE(manager_.RunProcess("sh", {"-c", "echo partial; exit 3"}, output, 5000));
  EXPECT_EQ(output, "partial");
}

TEST_F(RunProcessTest, AProgramThatCannotStartFailsWithEmptyOutput) {
  // Starts non-empty to show that a failed start clears old text.
  std::string output = "stale";
  EXPECT_FALSE(manager_.RunProcess("zevaro-no-such-program", {}, output, 1000));
  EXPECT_EQ(output, "");
}

TEST_F(RunProcessTest, AChildThatOutlivesItsLimitIsKilledAndKeepsWhatItPrinted) {
  std::string output;
  const auto started = std::chrono::steady_clock::now();
  // The grandchild "sleep" holds the pipe too; it must be killed with its parent or the read would wait.
  EXPECT_FALSE(manager_.RunProcess("sh", {"-c", "echo before; sleep 30; echo after"}, output, 300));
  EXPECT_EQ(output, "before");
  // 20 seconds lies between the 300 ms limit and the 30 second sleep, so a slow machine passes but
  // waiting out the sleep fails.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "the child was not killed";
}

}  // namespace
