/*
 * Loads, saves and queries the staff access document. Reads go through the manager's file cache
 * and fall back to a default that is built but not written; the lookups return pointers into the
 * document passed in, which are good only while it lives unchanged. Permission checks rest on the
 * role lookup, and audit entries reach the file only when the caller saves.
 */
#include "suite/gateway/rbac_document.h"

#include "suite/gateway/route_io.h"
#include "suite/services/local_time.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

// Returns the first match; a missing or non-array list gives null, and elements that are not
// objects are passed over.
const TJson* FindInArray(const TJson& document, const char* array_key, const char* field, std::string_view value) {
  const auto found = document.find(array_key);
  if (found == document.end() || !found->is_array()) return nullptr;
  for (const auto& element : *found) {
    if (element.is_object() && SameTextIgnoringCase(JsonText(element, field), value)) return &element;
  }
  return nullptr;
}

}  // namespace

TJson LoadStaffAccess(TZevaroManager& manager) {
  if (auto stored = StoredStaffAccess(manager)) return *stored;
  return DefaultStaffAccess(LocalTimestampNow());
}

std::shared_ptr<const TJson> StoredStaffAccess(TZevaroManager& manager) {
  return manager.DataFileCache().LoadShared(manager.RbacPath());
}

std::shared_ptr<const TJson> ReadStaffAccess(TZevaroManager& manager) {
  if (auto stored = StoredStaffAccess(manager)) return stored;
  return std::make_shared<const TJson>(DefaultStaffAccess(LocalTimestampNow()));
}

void SaveStaffAccess(TZevaroManager& manager, const TJson& document) {
  // The mutex is recursive, so a caller holding the Lock since LoadStaffAccess can save without
  // deadlocking itself.
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  SaveJsonFile(manager.RbacPath(), document, TDataFileAccess::OwnerOnly);
}

bool StaffAccessEnabled(const TJson& document) { return JsonFlag(document, "enabled", false); }

const TJson* FindStaffUser(const TJson& document, std::string_view key) {
  const std::string trimmed = Trim(key);
  if (trimmed.empty()) return nullptr;
  if (const TJson* by_id = FindInArray(document, "users", "id", trimmed)) return by_id;
  return FindInArray(document, "users", "username", trimmed);
}

// Unlike FindStaffUser, a username finds nothing here.
const TJson* FindStaffUserById(const TJson& document, std::string_view id) {
  const std::string trimmed = Trim(id);
  return trimmed.empty() ? nullptr : FindInArray(document, "users", "id", trimmed);
}

const TJson* FindStaffRole(const TJson& document, std::string_view role_id) {
  return FindInArray(document, "roles", "id", role_id);
}

bool StaffUserActive(const TJson& user) { return JsonFlag(user, "active", true); }

std::string StaffUserName(const TJson& user, const std::string& fallback) {
  const std::string name = JsonText(user, "name");
  return name.empty() ? fallback : name;
}

// Full access wins, then the admin role id, then the user's own actions, then the role's. Own
// actions replace the role's instead of adding to them: a cashier with custom actions {"canEdit":
// true} may edit but loses the canCreate of the role.
bool StaffHasPermission(const TJson* document, const TJson* user, std::string_view flag) {
  if (document == nullptr || user == nullptr || !StaffUserActive(*user)) return false;
  const std::string role_id = JsonText(*user, "roleId");
  const TJson* role = FindStaffRole(*document, role_id);
  if (role != nullptr && JsonFlag(*role, "fullAccess", false)) return true;
  if (SameTextIgnoringCase(role_id, "admin")) return true;
  const auto own_actions = user->find("actions");
  if (JsonFlag(*user, "useCustomPermissions", false) && own_actions != user->end() && own_actions->is_object()) {
    return JsonFlag(*own_actions, flag, false);
  }
  // A roleId that matches no stored role grants nothing.
  if (role == nullptr) return false;
  const auto role_actions = role->find("actions");
  return role_actions != role->end() && JsonFlag(*role_actions, flag, false);
}

void AppendStaffAudit(TJson& document, std::string_view actor, std::string_view event) {
  auto& log = document["auditLog"];
  // A missing or malformed log starts afresh as an empty array, ready for the insert below.
  if (!log.is_array()) log = TJson::array();
  std::string who = Trim(actor);
  if (who.empty()) who = "System";
  TJson entry = TJson::object();
  entry["ts"] = LocalTimestampNow();
  entry["actor"] = who;
  entry["event"] = event;
  log.insert(log.begin(), std::move(entry));
  while (log.size() > kStaffAuditLimit) log.erase(log.end() - 1);
}
