#include <gtest/gtest.h>

#include "suite/gateway/pin_lockout.h"

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

TEST(PinLockout, FiveWrongPinsInARowLockForFiveMinutes) {
  TPinFailureTable table;
  const auto start = TLockoutClock::now();
  for (int i = 1; i < kWrongPinsBeforeLock; ++i) {
    EXPECT_FALSE(RecordWrongPin(table, "usr-1", start)) << i;
    EXPECT_FALSE(PinLockedOut(table, "usr-1", start));
  }
  EXPECT_TRUE(RecordWrongPin(table, "usr-1", start));
  EXPECT_TRUE(PinLockedOut(table, "usr-1", start + minutes(4) + seconds(59)));
  EXPECT_FALSE(PinLockedOut(table, "usr-2", start)) << "other accounts are not affected";
  EXPECT_FALSE(PinLockedOut(table, "usr-1", start + minutes(5)));

  // After the lock, a new run of five locks again; one more wrong PIN alone does not.
  EXPECT_FALSE(RecordWrongPin(table, "usr-1", start + minutes(6)));
  EXPECT_FALSE(PinLockedOut(table, "usr-1", start + minutes(6)));
}

TEST(PinLockout, ARightPinClearsTheCount) {
  TPinFailureTable table;
  const auto now = TLockoutClock::now();
  for (int i = 1; i < kWrongPinsBeforeLock; ++i) RecordWrongPin(table, "usr-1", now);
  RecordRightPin(table, "usr-1");
  for (int i = 1; i < kWrongPinsBeforeLock; ++i) EXPECT_FALSE(RecordWrongPin(table, "usr-1", now));
  EXPECT_FALSE(PinLockedOut(table, "usr-1", now));
}

// Checks are reserved before their PIN is hashed: those still running count as if they were wrong, so a burst
// sent at once gets no more tries than a run sent one by one.
TEST(PinLockout, ChecksStillBeingHashedCountTowardsTheLimit) {
  TPinFailureTable table;
  const auto now = TLockoutClock::now();
  for (int i = 0; i < kWrongPinsBeforeLock; ++i) EXPECT_TRUE(BeginPinCheck(table, "usr-1", now)) << i;
  EXPECT_FALSE(BeginPinCheck(table, "usr-1", now)) << "a sixth while five are running";
  EXPECT_FALSE(PinLockedOut(table, "usr-1", now));
  EXPECT_TRUE(BeginPinCheck(table, "usr-2", now)) << "other accounts are not affected";

  // A dropped check gives its place back without counting.
  EXPECT_FALSE(EndPinCheck(table, "usr-1", TPinCheckResult::Dropped, now));
  EXPECT_TRUE(BeginPinCheck(table, "usr-1", now));

  for (int i = 1; i < kWrongPinsBeforeLock; ++i) {
    EXPECT_FALSE(EndPinCheck(table, "usr-1", TPinCheckResult::Wrong, now)) << i;
  }
  EXPECT_TRUE(EndPinCheck(table, "usr-1", TPinCheckResult::Wrong, now)) << "the fifth wrong PIN locks";
  EXPECT_TRUE(PinLockedOut(table, "usr-1", now));
  EXPECT_FALSE(BeginPinCheck(table, "usr-1", now));
}

TEST(PinLockout, ARightPinClearsTheCountButNotTheChecksStillRunning) {
  TPinFailureTable table;
  const auto now = TLockoutClock::now();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(BeginPinCheck(table, "usr-1", now));
  RecordWrongPin(table, "usr-1", now);
  RecordWrongPin(table, "usr-1", now);
  EXPECT_FALSE(BeginPinCheck(table, "usr-1", now)) << "two wrong and three running";

  EXPECT_FALSE(EndPinCheck(table, "usr-1", TPinCheckResult::Right, now));
  EXPECT_FALSE(EndPinCheck(table, "usr-1", TPinCheckResult::Wrong, now));
  EXPECT_FALSE(EndPinCheck(table, "usr-1", TPinCheckResult::Wrong, now));
  // Two wrong after the right one: three more may run.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(BeginPinCheck(table, "usr-1", now)) << i;
  EXPECT_FALSE(BeginPinCheck(table, "usr-1", now));
}

}  // namespace
