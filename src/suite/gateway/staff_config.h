// The public view of the staff access document that the interface reads: roles, users without their PIN
// hashes, the signed-in user and the audit trail.
#pragma once

#include <string_view>

#include "suite/services/json_data_file.h"

class TZevaroManager;

// A copy of the user without "pinHash" and "pin", with "hasPin".
TJson PublicStaffUser(const TJson& user);
// "ok", "enabled", "requireLoginOnStart", "autoLockMinutes", "roles", "users", "currentUser", "auditLog" and,
// for a non-empty token, "token". While staff access is on, a caller without a session sees an empty audit
// log: its events name who did what and when.
TJson StaffConfigJson(TZevaroManager& manager, const TJson& document, std::string_view token);
