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

}  // namespace
