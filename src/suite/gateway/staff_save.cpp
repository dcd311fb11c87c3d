// POST "/api/zevaro/rbac/save": replaces users and roles, keeping stored PINs that the request does not change.
#include <mutex>
#include <optional>

#include "suite/gateway/pin_hash.h"
#include "suite/gateway/pin_lockout.h"
#include "suite/gateway/rbac_document.h"
#include "suite/gateway/route_io.h"
#include "suite/gateway/staff_config.h"
#include "suite/gateway/staff_routes.h"
#include "suite/gateway/staff_sessions.h"
#include "suite/services/local_time.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kSaveDenied = "Administrator permission or Admin PIN is required to update users and roles.";
constexpr const char* kNoAdministrator = "At least one active Owner / Administrator account must remain enabled.";
constexpr const char* kNoAdministratorPin =
    "Set a 4-8 digit PIN on your Owner / Administrator account before turning on Staff Access.";
constexpr const char* kDefaultAuditNote = "Updated staff users, roles & screen permissions";

struct TActingUser {
  std::string id;
  std::string name;
};

TActingUser ActingUser(const TJson& user) { return {JsonText(user, "id"), StaffUserName(user, "Admin")}; }

// The user whose admin PIN authorises the save. Wrong PINs count towards the sign-in lockout of every
// account they were tried against, since this route is reachable without signing in.
struct TAdminPinCheck {
  std::optional<TActingUser> user;
  bool locked_out = false;  // a candidate account was already locked, so the PIN was not tried against it
  bool audit_changed = false;
};

TAdminPinCheck CheckAdminPin(TZevaroManager& manager, TJson& document, const std::string& admin_pin) {
  TAdminPinCheck check;
  const auto now = TLockoutClock::now();
  std::vector<std::pair<std::string, std::string>> tried;  // id, name
  const auto users = document.find("users");
  if (users == document.end() || !users->is_array()) return check;
  for (const auto& user : *users) {
    if (!user.is_object() || !StaffHasPermission(&document, &user, "canManageUsers")) continue;
    const std::string pin_hash = Trim(JsonText(user, "pinHash"));
    if (pin_hash.empty()) continue;
    const std::string id = JsonText(user, "id");
    if (PinLockedOut(manager.PinFailures, id, now)) {
      check.locked_out = true;
      continue;
    }
    if (StaffPinMatches(manager, id, admin_pin, pin_hash)) {
      RecordRightPin(manager.PinFailures, id);
      check.user = ActingUser(user);
      return check;
    }
    tried.emplace_back(id, StaffUserName(user, id));
  }
  for (const auto& [id, name] : tried) {
    if (RecordWrongPin(manager.PinFailures, id, now)) {
      AppendStaffAudit(document, name, kPinLockedAuditEvent);
      check.audit_changed = true;
    }
  }
  return check;
}

struct TUsersOutcome {
  TJson users = TJson::array();
  bool has_active_admin = false;
  bool active_admin_has_pin = false;
};

TUsersOutcome BuildUsers(const TZevaroManager& manager, const TJson& source, const TJson& current) {
  TUsersOutcome outcome;
  const std::int64_t now_ms = MillisecondsSinceStart();
  for (std::size_t position = 0; position < source.size(); ++position) {
    if (!source[position].is_object()) continue;
    TJson user = source[position];
    std::string id = Trim(JsonText(user, "id"));
    if (id.empty()) id = "usr-" + std::to_string(now_ms) + "-" + std::to_string(position);
    user["id"] = id;
    const std::string pin = Trim(JsonText(user, "pin"));
    user.erase("pin");
    user.erase("hasPin");
    if (!pin.empty()) {
      user["pinHash"] = StaffPinHash(manager, id, pin);
    } else if (Trim(JsonText(user, "pinHash")).empty()) {
      // The interface never sees hashes, so an unchanged user comes back without one.
      const TJson* before = FindStaffUserById(current, id);
      user["pinHash"] = before != nullptr ? Trim(JsonText(*before, "pinHash")) : "";
    }
    if (StaffUserActive(user) && SameTextIgnoringCase(JsonText(user, "roleId"), "admin")) {
      outcome.has_active_admin = true;
      if (!Trim(JsonText(user, "pinHash")).empty()) outcome.active_admin_has_pin = true;
    }
    outcome.users.push_back(std::move(user));
  }
  return outcome;
}

const TJson& ArrayFrom(const TJson& preferred, const TJson& fallback, const char* key) {
  static const TJson kEmpty = TJson::array();
  const auto first = preferred.find(key);
  if (first != preferred.end() && first->is_array()) return *first;
  const auto second = fallback.find(key);
  if (second != fallback.end() && second->is_array()) return *second;
  return kEmpty;
}

}  // namespace

void HandleStaffSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  std::string token = Trim(JsonText(body, "token"));
  const std::string admin_pin = Trim(JsonText(body, "adminPin"));

  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  TJson current = LoadStaffAccess(manager);
  const bool was_enabled = StaffAccessEnabled(current);

  std::optional<TActingUser> acting;
  const TJson* session_user = SessionStaffUser(manager, current, token);
  if (session_user != nullptr && (!was_enabled || StaffHasPermission(&current, session_user, "canManageUsers"))) {
    acting = ActingUser(*session_user);
  }
  if (was_enabled && !acting) {
    TAdminPinCheck check;
    if (!admin_pin.empty()) check = CheckAdminPin(manager, current, admin_pin);
    if (check.audit_changed) SaveStaffAccess(manager, current);
    if (!check.user) {
      if (check.locked_out) return SetJsonReply(reply, 429, ErrorEnvelope(kPinLockedMessage));
      return SetJsonReply(reply, 403, FlaggedErrorEnvelope("rbacDenied", kSaveDenied));
    }
    acting = check.user;
  }

  TUsersOutcome users = BuildUsers(manager, ArrayFrom(body, current, "users"), current);
  if (!users.has_active_admin) return SetJsonReply(reply, 422, ErrorEnvelope(kNoAdministrator));
  const bool enabled = JsonFlag(body, "enabled", was_enabled);
  if (enabled && !users.active_admin_has_pin) return SetJsonReply(reply, 422, ErrorEnvelope(kNoAdministratorPin));

  TJson saved = TJson::object();
  saved["enabled"] = enabled;
  saved["requireLoginOnStart"] = JsonFlag(body, "requireLoginOnStart", JsonFlag(current, "requireLoginOnStart", false));
  saved["autoLockMinutes"] = JsonInteger(body, "autoLockMinutes", JsonInteger(current, "autoLockMinutes", 0));
  saved["roles"] = ArrayFrom(body, current, "roles");
  saved["users"] = std::move(users.users);
  saved["auditLog"] = ArrayFrom(current, current, "auditLog");

  std::string note = Trim(JsonText(body, "auditNote"));
  if (note.empty()) note = kDefaultAuditNote;
  AppendStaffAudit(saved, acting ? acting->name : "Admin", note);
  SaveStaffAccess(manager, saved);

  if (token.empty()) {
    std::string session_id = acting ? acting->id : "";
    if (session_id.empty()) {
      if (const TJson* owner = FindStaffUser(saved, "usr-admin")) session_id = JsonText(*owner, "id");
    }
    if (!session_id.empty()) token = StartStaffSession(manager, session_id);
  }
  SetJsonReply(reply, 200, StaffConfigJson(manager, saved, token));
}
