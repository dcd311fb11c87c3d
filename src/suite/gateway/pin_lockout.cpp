#include "suite/gateway/pin_lockout.h"

bool PinLockedOut(const TPinFailureTable& table, const std::string& user_id, TLockoutClock::time_point now) {
  const auto found = table.find(user_id);
  return found != table.end() && now < found->second.locked_until;
}

bool RecordWrongPin(TPinFailureTable& table, const std::string& user_id, TLockoutClock::time_point now) {
  TPinFailures& failures = table[user_id];
  if (++failures.in_a_row < kWrongPinsBeforeLock) return false;
  // The count starts again once the lock ends, so every later run of five locks once more.
  failures.in_a_row = 0;
  failures.locked_until = now + kPinLockDuration;
  return true;
}

void RecordRightPin(TPinFailureTable& table, const std::string& user_id) { table.erase(user_id); }
