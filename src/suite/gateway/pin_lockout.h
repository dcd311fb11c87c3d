// Sign-in lockout: five wrong PINs in a row lock a staff account for five minutes, so the few thousand
// possible PINs cannot be tried one after another. A right PIN clears the count. PINs are hashed outside
// every shared lock, so a check is reserved before it is hashed and settled after: a burst of guesses sent
// at once cannot get more tries in than the count allows while they are all still being hashed.
#pragma once

#include <chrono>
#include <map>
#include <string>

#include "suite/services/zevaro_manager.h"

inline constexpr int kWrongPinsBeforeLock = 5;
inline constexpr std::chrono::minutes kPinLockDuration{5};
inline constexpr const char* kPinLockedMessage = "Too many incorrect PIN attempts. Try again in a few minutes.";
inline constexpr const char* kPinLockedAuditEvent = "Account locked for 5 minutes after 5 incorrect PIN attempts";

using TPinFailureTable = std::map<std::string, TPinFailures>;
using TLockoutClock = std::chrono::steady_clock;

bool PinLockedOut(const TPinFailureTable& table, const std::string& user_id, TLockoutClock::time_point now);
// Counts a wrong PIN; true when this one locks the account.
bool RecordWrongPin(TPinFailureTable& table, const std::string& user_id, TLockoutClock::time_point now);
void RecordRightPin(TPinFailureTable& table, const std::string& user_id);

// Reserves one PIN check of the account. False, and nothing reserved, while the account is locked or while
// the checks already running could lock it if all of them were wrong.
bool BeginPinCheck(TPinFailureTable& table, const std::string& user_id, TLockoutClock::time_point now);
enum class TPinCheckResult { Right, Wrong, Dropped };
// Settles a check reserved by BeginPinCheck: a right PIN clears the count, a wrong one adds to it, a dropped
// check (its result no longer applies) does neither. True when this wrong PIN locks the account.
bool EndPinCheck(TPinFailureTable& table, const std::string& user_id, TPinCheckResult result,
                 TLockoutClock::time_point now);
