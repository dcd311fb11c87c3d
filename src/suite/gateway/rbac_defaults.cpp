// The document a club starts with: staff access off, five built-in roles and the owner account.
#include <array>
#include <iterator>

#include "suite/gateway/rbac_document.h"

namespace {

// One row of the built-in table, copied into the document as it stands by DefaultStaffAccess; the
// view and tab lists are not interpreted here.
struct TBuiltInRole {
  const char* id;
  const char* name;
  const char* description;
  bool full_access;
  std::array<bool, std::size(kStaffActionFlags)> actions;  // in the order of kStaffActionFlags
  std::vector<std::string> allowed_views;
  std::vector<std::string> allowed_suite_tabs;
};

// Pairs flag i with name i of kStaffActionFlags, so a change in that array's order changes what
// each row below grants. The cashier row, true at positions 0 and 4, gives canCreate and canPrint
// and false for the other seven.
TJson ActionsObject(const std::array<bool, std::size(kStaffActionFlags)>& flags) {
  TJson actions = TJson::object();
  for (std::size_t i = 0; i < flags.size(); ++i) actions[kStaffActionFlags[i]] = flags[i];
  return actions;
}

// Built once, on the first call, and shared by later ones; C++ makes that first build thread-safe.
const std::vector<TBuiltInRole>& BuiltInRoles() {
  static const std::vector<TBuiltInRole> roles = {
      {"admin", "Owner / Administrator",
       "Full unrestricted access to every screen, financial report, user management, backups & settings.", true,
       {true, true, true, true, true, true, true, true, true}, {"*"}, {"*"}},
      {"manager", "Branch / Shift Manager",
       "Operational oversight, daily reports, stock & staff workflows; cannot delete backups or manage admin "
       "accounts.",
       false, {true, true, false, true, true, true, false, false, true}, {"*"},
       {"customers", "hardware", "backups", "updates", "support", "about"}},
      {"cashier", "Cashier / Front Desk",
       "Counter operations, sales, collections, check-ins & receipts. Hides financial reports, payouts & "
       "settings.",
       false, {true, false, false, false, true, false, false, false, false}, {"__preset_frontdesk__"},
       {"customers", "hardware"}},
      {"accountant", "Accountant / Auditor",
       "Financial oversight, reconciliation, reports & exports. Cannot alter system settings or delete records.",
       false, {false, false, false, true, true, true, false, false, false}, {"__preset_finance__"},
       {"customers", "backups", "about"}},
      {"viewer", "Read-Only Viewer",
       "Inspect assigned screens only. All create, edit, delete, refund & settings actions are blocked.", false,
       {false, false, false, false, true, false, false, false, false}, {"0"}, {}},
  };
  return roles;
}

}  // namespace

TJson DefaultStaffAccess(const std::string& created_at) {
  TJson roles = TJson::array();
  for (const auto& role : BuiltInRoles()) {
    TJson object = TJson::object();
    object["id"] = role.id;
    object["name"] = role.name;
    object["description"] = role.description;
    object["isSystem"] = true;
    // StaffHasPermission grants everything to a role with this flag before it looks at the
    // actions, so for the admin role the flags are not consulted there.
    object["fullAccess"] = role.full_access;
    object["allowedViews"] = role.allowed_views;
    object["allowedSuiteTabs"] = role.allowed_suite_tabs;
    object["actions"] = ActionsObject(role.actions);
    roles.push_back(std::move(object));
  }

  TJson owner = TJson::object();
  owner["id"] = "usr-admin";
  owner["name"] = "Admin / Owner";
  owner["username"] = "admin";
  // Ties the owner to the full-access role. StaffHasPermission also accepts the id "admin" by
  // itself, so an active owner keeps every action even if that role is gone from the list.
  owner["roleId"] = "admin";
  // No PIN is set yet: StaffPinMatches rejects an empty stored hash, so no PIN matches until one
  // is saved.
  owner["pinHash"] = "";
  owner["active"] = true;
  owner["useCustomPermissions"] = false;
  owner["allowedViews"] = TJson::array({"*"});
  owner["allowedSuiteTabs"] = TJson::array({"*"});
  owner["actions"] = ActionsObject({true, true, true, true, true, true, true, true, true});
  owner["createdAt"] = created_at;

  TJson document = TJson::object();
  document["enabled"] = false;
  document["requireLoginOnStart"] = false;
  document["autoLockMinutes"] = 0;
  document["roles"] = std::move(roles);
  document["users"] = TJson::array({std::move(owner)});
  document["auditLog"] = TJson::array();
  return document;
}
