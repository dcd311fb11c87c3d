/*
 * Checks how staff rights are worked out from one JSON document that holds roles, users and an
 * audit log. A permission is settled from the user's active flag, role and custom flags together;
 * lookup finds a user by id or username, and audit entries go into the same document up to a
 * limit. The last test writes the manager's file itself to show the fallback to the default
 * document.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "staff_fixture.h"
#include "suite/gateway/rbac_document.h"
#include "suite/gateway/route_io.h"

namespace {

// The keys of extra are merged last, so they replace a default of the same name: {"active", false}
// turns the user off, and a given username replaces the one made from the id.
TJson User(const std::string& id, const std::string& role_id, TJson extra = TJson::object()) {
  TJson user = {{"id", id}, {"name", id}, {"username", id + "-login"}, {"roleId", role_id}, {"active", true}};
  user.update(extra);
  return user;
}

// The cases show which rule wins. An inactive user is refused even as admin; the admin role beats
// custom flags that say false; custom flags replace the role's flags rather than add to them, so a
// cashier given canExport alone loses canCreate. Without an actions object the custom switch has
// no effect and the role decides.
TEST(StaffHasPermission, FollowsFullAccessTheAdminRoleCustomFlagsAndRoleFlags) {
  TJson document = DefaultStaffAccess("2025-06-10 09:30:00");
  const TJson custom_export = {{"useCustomPermissions", true}, {"actions", {{"canExport", true}}}};
  const TJson custom_without_actions = {{"useCustomPermissions", true}};
  const TJson custom_off = {{"useCustomPermissions", false}, {"actions", {{"canDelete", true}}}};
  struct TCase {
    TJson user;
    const char* flag;
    bool expected;
  } cases[] = {
      {User("u1", "cashier"), "canCreate", true},
      {User("u1", "cashier"), "canEdit", false},
      {User("u1", "cashier"), "canManageSettings", false},
      {User("u1", "viewer"), "canPrint", true},
      {User("u1", "accountant"), "canExport", true},
      {User("u1", "accountant"), "canDelete", false},
      {User("u1", "manager"), "canManageUsers", false},
      {User("u1", "admin"), "canManageUsers", true},
      {User("u1", "ADMIN"), "canDelete", true},
      {User("u1", "Admin", {{"useCustomPermissions", true}, {"actions", {{"canDelete", false}}}}), "canDelete", true},
      {User("u1", "cashier", custom_export), "canExport", true},
      {User("u1", "cashier", custom_export), "canCreate", false},
      {User("u1", "cashier", custom_without_actions), "canCreate", true},
      {User("u1", "viewer", custom_off), "canDelete", false},
      {User("u1", "no-such-role"), "canPrint", false},
      {User("u1", "admin", {{"active", false}}), "canPrint", false},
      {User("u1", "cashier", {{"active", "yes"}}), "canCreate", true},  // not a flag: the default (active)
      // Voids and refunds: the owner and the shift manager, nobody else of the built-in roles.
      {User("u1", "admin"), "canCorrect", true},
      {User("u1", "manager"), "canCorrect", true},
      {User("u1", "cashier"), "canCorrect", false},
      {User("u1", "accountant"), "canCorrect", false},
      {User("u1", "viewer"), "canCorrect", false},
      {User("u1", "manager", {{"useCustomPermissions", true}, {"actions", {{"canEdit", true}}}}), "canCorrect", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StaffHasPermission(&document, &c.user, c.flag), c.expected) << c.user.dump() << " " << c.flag;
  }
  EXPECT_FALSE(StaffHasPermission(nullptr, &cases[0].user, "canCreate"));
  EXPECT_FALSE(StaffHasPermission(&document, nullptr, "canCreate"));

  // A custom role with full access grants everything whatever its flags say.
  document["roles"].push_back({{"id", "owner2"}, {"fullAccess", true}, {"actions", TJson::object()}});
  // Written "Owner2" against the stored id "owner2": the role id is matched without regard to
  // case.
  const TJson second_owner = User("u2", "Owner2");
  EXPECT_TRUE(StaffHasPermission(&document, &second_owner, "canManageSettings"));
}

TEST(FindStaffUser, MatchesIdsBeforeUsernamesWithoutRegardToCase) {
  TJson document = TJson::object();
  document["users"] = TJson::array({User("usr-a", "cashier", {{"username", "usr-b"}}), User("usr-b", "viewer")});
  EXPECT_EQ(JsonText(*FindStaffUser(document, "USR-B"), "roleId"), "viewer") << "an id wins over a username";
  EXPECT_EQ(FindStaffUser(document, "usr-a-login"), nullptr) << "usr-a goes by the username usr-b";
  EXPECT_EQ(FindStaffUser(document, "   "), nullptr);
  EXPECT_EQ(FindStaffUser(document, "nobody"), nullptr);
  document["users"][0]["username"] = "Front.Desk";
  EXPECT_EQ(JsonText(*FindStaffUser(document, "front.desk"), "id"), "usr-a");
}

TEST(AppendStaffAudit, KeepsTheNewestHundredEntriesNewestFirst) {
  TJson document = TJson::object();
  document["auditLog"] = "damaged";
  // Events 0 to 129 are added and 100 are kept, so the oldest left is 130 - 100 = 30, at index 99.
  // Odd events carry Amy and even ones a blank actor, stored as System; hence 129 shows Amy and
  // 128 System. The first call also has to replace the text in auditLog with an array.
  for (int i = 0; i < 130; ++i) AppendStaffAudit(document, i % 2 ? "Amy" : "  ", "event " + std::to_string(i));
  ASSERT_EQ(document["auditLog"].size(), kStaffAuditLimit);
  EXPECT_EQ(document["auditLog"][0]["event"], "event 129");
  EXPECT_EQ(document["auditLog"][0]["actor"], "Amy");
  EXPECT_EQ(document["auditLog"][1]["actor"], "System");
  EXPECT_EQ(document["auditLog"][99]["event"], "event 30");
  EXPECT_EQ(document["auditLog"][0].size(), 3u);
}

using StaffDocumentTest = StaffManagerTest;

TEST_F(StaffDocumentTest, AFileThatIsNotAnObjectReadsAsTheDefaultDocument) {
  // Valid JSON of the wrong kind. The temporary stream closes at the end of this statement, so the
  // text is in the file before the load below.
  std::ofstream(Manager().RbacPath()) << "[]";
  const TJson document = LoadStaffAccess(Manager());
  EXPECT_FALSE(StaffAccessEnabled(document));
  ASSERT_EQ(document["roles"].size(), 5u);
  EXPECT_EQ(document["roles"][2]["id"], "cashier");
  EXPECT_EQ(document["roles"][2]["allowedViews"], TJson::array({"__preset_frontdesk__"}));
  EXPECT_EQ(document["users"][0]["id"], "usr-admin");
  EXPECT_EQ(document["users"][0]["pinHash"], "");
}

}  // namespace
