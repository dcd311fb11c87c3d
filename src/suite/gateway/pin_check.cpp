/*
 * Wraps the slow hash between two short steps on the shared failure table: one reserves the check,
 * the other settles it.
 */
#include "suite/gateway/pin_check.h"

#include <mutex>

#include "suite/gateway/pin_hash.h"
#include "suite/services/zevaro_manager.h"

TPinCheckOutcome CheckStaffPin(TZevaroManager& manager, const std::string& user_id, std::string_view pin,
                               std::string_view pin_hash) {
  {
    std::lock_guard<std::recursive_mutex> guard(manager.Lock());
    if (!BeginPinCheck(manager.PinFailures, user_id, TLockoutClock::now())) return TPinCheckOutcome::Locked;
  }
  try {
    return StaffPinMatches(manager, user_id, pin, pin_hash) ? TPinCheckOutcome::Right : TPinCheckOutcome::Wrong;
  } catch (...) {
    // Without this the reservation would stay counted in in_flight, and five such failures would
    // block every later check of the account.
    SettlePinCheck(manager, user_id, TPinCheckResult::Dropped);
    throw;
  }
}

bool SettlePinCheck(TZevaroManager& manager, const std::string& user_id, TPinCheckResult result) {
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  return EndPinCheck(manager.PinFailures, user_id, result, TLockoutClock::now());
}
