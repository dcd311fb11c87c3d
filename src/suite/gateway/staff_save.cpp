// POST "/api/zevaro/rbac/save": replaces users and roles, keeping stored PINs that the request does not change.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "suite/gateway/pin_check.h"
#include "suite/gateway/pin_hash.h"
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
constexpr const char* kTurnOnHereOnly = "Staff access can only be turned on from the front-desk PC.";
constexpr const char* kDefaultAuditNote = "Updated staff users, roles & screen permissions";

struct TActingUser {
  std::string id;
  std::string name;
};

TActingUser ActingUser(const TJson& user) { return {JsonText(user, "id"), StaffUserName(user, "Admin")}; }

// PIN work already done for this request, kept across the rounds of a save that has to start over, so that a
// round neither hashes a PIN again nor counts a wrong admin PIN twice.
struct TPinWork {
  std::map<std::pair<std::string, std::string>, std::string> new_hashes;  // (user id, PIN) -> hash
  std::map<std::string, bool> admin_pin_matches;                         // stored hash -> right
};

// The user whose admin PIN authorises the save. Wrong PINs count towards the sign-in lockout of every
// account they were tried against, since this route is reachable without signing in.
struct TAdminPinCheck {
  std::optional<TActingUser> user;
  bool locked_out = false;  // a candidate account was already locked, so the PIN was not tried against it
};

struct TAdminCandidate {
  std::string id;
  std::string name;
  std::string pin_hash;
};

std::vector<TAdminCandidate> AdminCandidates(const TJson& document) {
  std::vector<TAdminCandidate> candidates;
  const auto users = document.find("users");
  if (users == document.end() || !users->is_array()) return candidates;
  for (const auto& user : *users) {
    if (!user.is_object() || !StaffHasPermission(&document, &user, "canManageUsers")) continue;
    const std::string pin_hash = Trim(JsonText(user, "pinHash"));
    if (pin_hash.empty()) continue;
    const std::string id = JsonText(user, "id");
    candidates.push_back({id, StaffUserName(user, id), pin_hash});
  }
  return candidates;
}

// Each PIN is hashed without the manager's Lock; the lockout counts are settled, and accounts that this
// locks are written to the audit log of the document as it stands by then, under the Lock at the end.
TAdminPinCheck CheckAdminPin(TZevaroManager& manager, const TJson& document, const std::string& admin_pin,
                             TPinWork& work) {
  TAdminPinCheck check;
  std::vector<const TAdminCandidate*> reserved;  // checks begun, to settle
  const std::vector<TAdminCandidate> candidates = AdminCandidates(document);
  const TAdminCandidate* matched = nullptr;
  try {
    for (const TAdminCandidate& candidate : candidates) {
      const auto known = work.admin_pin_matches.find(candidate.pin_hash);
      if (known != work.admin_pin_matches.end()) {
        if (!known->second) continue;
        matched = &candidate;
        break;
      }
      const TPinCheckOutcome outcome = CheckStaffPin(manager, candidate.id, admin_pin, candidate.pin_hash);
      if (outcome == TPinCheckOutcome::Locked) {
        check.locked_out = true;
        continue;
      }
      reserved.push_back(&candidate);
      work.admin_pin_matches[candidate.pin_hash] = outcome == TPinCheckOutcome::Right;
      if (outcome == TPinCheckOutcome::Right) {
        matched = &candidate;
        break;
      }
    }
  } catch (...) {
    for (const TAdminCandidate* candidate : reserved) {
      SettlePinCheck(manager, candidate->id, TPinCheckResult::Dropped);
    }
    throw;
  }

  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  std::vector<std::string> locked_now;
  for (const TAdminCandidate* candidate : reserved) {
    // Once one account's PIN matches, the accounts tried before it were simply not the one meant.
    const TPinCheckResult result = matched == nullptr       ? TPinCheckResult::Wrong
                                   : candidate == matched ? TPinCheckResult::Right
                                                          : TPinCheckResult::Dropped;
    if (SettlePinCheck(manager, candidate->id, result)) locked_now.push_back(candidate->name);
  }
  if (!locked_now.empty()) {
    TJson latest = LoadStaffAccess(manager);
    for (const std::string& name : locked_now) AppendStaffAudit(latest, name, kPinLockedAuditEvent);
    SaveStaffAccess(manager, latest);
  }
  if (matched != nullptr) check.user = TActingUser{matched->id, matched->name};
  return check;
}

struct TUsersOutcome {
  TJson users = TJson::array();
  bool has_active_admin = false;
  bool active_admin_has_pin = false;
};

// Hashes new PINs; call without the manager's Lock.
TUsersOutcome BuildUsers(const TZevaroManager& manager, const TJson& source, const TJson& current, TPinWork& work) {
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
      std::string& hash = work.new_hashes[{id, pin}];
      if (hash.empty()) hash = StaffPinHash(manager, id, pin);
      user["pinHash"] = hash;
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

// True when the two stored documents differ at most in their audit logs, which other requests append to all
// the time and which the save copies from the newest document anyway.
bool SameApartFromAudit(const std::shared_ptr<const TJson>& before, const std::shared_ptr<const TJson>& now) {
  if (before == now) return true;
  if (!before || !now) return false;
  const auto without_audit = [](const TJson& document) {
    std::vector<std::pair<const std::string*, const TJson*>> fields;
    for (auto it = document.begin(); it != document.end(); ++it) {
      if (it.key() != "auditLog") fields.emplace_back(&it.key(), &it.value());
    }
    return fields;
  };
  const auto a = without_audit(*before);
  const auto b = without_audit(*now);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (*a[i].first != *b[i].first || *a[i].second != *b[i].second) return false;
  }
  return true;
}

}  // namespace

void HandleStaffSave(TZevaroManager& manager, const TSuiteRequest& request, const TJson& body, TSuiteReply& reply) {
  std::string token = Trim(JsonText(body, "token"));
  const std::string admin_pin = Trim(JsonText(body, "adminPin"));
  TPinWork work;

  for (int round = 0; round < kCommitRounds; ++round) {
    // Rights are checked and PINs hashed against the document as it stands, without the manager's Lock;
    // the result is written only if nothing but the audit log has changed by the time the Lock is taken.
    const std::shared_ptr<const TJson> stored = StoredStaffAccess(manager);
    const std::shared_ptr<const TJson> base = stored ? stored : ReadStaffAccess(manager);
    const TJson& current = *base;
    const bool was_enabled = StaffAccessEnabled(current);
    const bool enabled = JsonFlag(body, "enabled", was_enabled);
    if (!was_enabled && enabled && !FromThisPc(request)) {
      return SetJsonReply(reply, 403, FlaggedErrorEnvelope("rbacDenied", kTurnOnHereOnly));
    }

    std::optional<TActingUser> acting;
    const TJson* session_user = SessionStaffUser(manager, current, token);
    if (session_user != nullptr && (!was_enabled || StaffHasPermission(&current, session_user, "canManageUsers"))) {
      acting = ActingUser(*session_user);
    }
    if (was_enabled && !acting) {
      TAdminPinCheck check;
      if (!admin_pin.empty()) check = CheckAdminPin(manager, current, admin_pin, work);
      if (!check.user) {
        if (check.locked_out) return SetJsonReply(reply, 429, ErrorEnvelope(kPinLockedMessage));
        return SetJsonReply(reply, 403, FlaggedErrorEnvelope("rbacDenied", kSaveDenied));
      }
      acting = check.user;
    }

    TUsersOutcome users = BuildUsers(manager, ArrayFrom(body, current, "users"), current, work);
    if (!users.has_active_admin) return SetJsonReply(reply, 422, ErrorEnvelope(kNoAdministrator));
    if (enabled && !users.active_admin_has_pin) return SetJsonReply(reply, 422, ErrorEnvelope(kNoAdministratorPin));

    TJson saved = TJson::object();
    saved["enabled"] = enabled;
    saved["requireLoginOnStart"] =
        JsonFlag(body, "requireLoginOnStart", JsonFlag(current, "requireLoginOnStart", false));
    saved["autoLockMinutes"] = JsonInteger(body, "autoLockMinutes", JsonInteger(current, "autoLockMinutes", 0));
    saved["roles"] = ArrayFrom(body, current, "roles");
    saved["users"] = std::move(users.users);

    std::lock_guard<std::recursive_mutex> guard(manager.Lock());
    const std::shared_ptr<const TJson> latest = StoredStaffAccess(manager);
    if (!SameApartFromAudit(stored, latest)) continue;
    saved["auditLog"] = ArrayFrom(latest ? *latest : current, current, "auditLog");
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
    return SetJsonReply(reply, 200, StaffConfigJson(manager, saved, token));
  }
  throw std::runtime_error(kStaffChangedMeanwhile);
}
