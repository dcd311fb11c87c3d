/*
 * Keeps the wrong-PIN count, running checks and lock end for each account in the caller's table.
 * It takes no mutex of its own, so calls that share a table must be serialised by the caller.
 * BeginPinCheck adds a reservation and EndPinCheck removes it, then passes a right or wrong result
 * to the counting functions.
 */
#include "suite/gateway/pin_lockout.h"

namespace {

// A lock that has merely run out keeps its entry, as locked_until stays set until a right PIN
// clears it.
void ForgetWhenIdle(TPinFailureTable& table, TPinFailureTable::iterator entry) {
  const TPinFailures& failures = entry->second;
  if (failures.in_a_row == 0 && failures.in_flight == 0 && failures.locked_until == TLockoutClock::time_point{}) {
    table.erase(entry);
  }
}

}  // namespace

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

void RecordRightPin(TPinFailureTable& table, const std::string& user_id) {
  const auto found = table.find(user_id);
  if (found == table.end()) return;
  found->second.in_a_row = 0;
  found->second.locked_until = {};
  ForgetWhenIdle(table, found);
}

bool BeginPinCheck(TPinFailureTable& table, const std::string& user_id, TLockoutClock::time_point now) {
  if (PinLockedOut(table, user_id, now)) return false;
  TPinFailures& failures = table[user_id];
  // With three wrong in a row and one check running, 3 + 1 = 4 lets another start; with two
  // running, 3 + 2 = 5 refuses it.
  if (failures.in_a_row + failures.in_flight >= kWrongPinsBeforeLock) return false;
  ++failures.in_flight;
  return true;
}

bool EndPinCheck(TPinFailureTable& table, const std::string& user_id, TPinCheckResult result,
                 TLockoutClock::time_point now) {
  const auto found = table.find(user_id);
  if (found == table.end()) return false;
  if (found->second.in_flight > 0) --found->second.in_flight;
  switch (result) {
    // RecordRightPin may erase the entry, so found must not be used after it.
    case TPinCheckResult::Right: RecordRightPin(table, user_id); return false;
    case TPinCheckResult::Wrong: return RecordWrongPin(table, user_id, now);
    case TPinCheckResult::Dropped: ForgetWhenIdle(table, found); return false;
  }
  return false;
}
