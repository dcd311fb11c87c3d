// One PIN check of a staff account, as sign-in and the admin-PIN save make it: reserved with the lockout
// under the manager's Lock, then hashed without holding any shared lock, since each check costs a
// deliberately slow PBKDF2 run that every other request would otherwise wait for.
#pragma once

#include <string>
#include <string_view>

#include "suite/gateway/pin_lockout.h"

class TZevaroManager;

enum class TPinCheckOutcome {
  Locked,  // the account is locked (or as many checks of it are running as could lock it): nothing was tried
  Right,
  Wrong,
};

// Call without holding the manager's Lock. A Right or Wrong outcome leaves the check reserved: settle it
// with EndPinCheck (Right, Wrong, or Dropped when its result no longer applies) under the manager's Lock.
// A failing hash drops its own reservation and throws.
TPinCheckOutcome CheckStaffPin(TZevaroManager& manager, const std::string& user_id, std::string_view pin,
                               std::string_view pin_hash);
// EndPinCheck on the manager's table, under its Lock; true when a wrong PIN locked the account.
bool SettlePinCheck(TZevaroManager& manager, const std::string& user_id, TPinCheckResult result);
