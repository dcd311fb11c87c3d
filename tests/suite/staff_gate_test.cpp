// The staff access gate in front of every "/api/" request, row by row.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "suite_server_fixture.h"

namespace {

enum class TOutcome { Pass, SignIn, Restricted, ReadOnly, NoExport };

struct TGateCase {
  const char* who;  // "" for no session, else a username
  const char* method;
  const char* path;
  TOutcome expected;
};

const char* ExpectedError(TOutcome outcome) {
  switch (outcome) {
    case TOutcome::SignIn: return "Please sign in with your staff account to perform this action.";
    case TOutcome::Restricted: return "This action is restricted by your administrator.";
    case TOutcome::ReadOnly: return "Your account has read-only access and cannot create or modify records.";
    case TOutcome::NoExport: return "Your account does not have permission to export or download data.";
    case TOutcome::Pass: break;
  }
  return "";
}

class StaffGateTest : public SuiteServerTest {
 protected:
  // Sends the request with the token where the interface puts it: in the JSON body of a POST, in the query
  // string otherwise.
  TCallReply Send(const std::string& method, const std::string& path, const std::string& token) {
    if (method == "POST" && !token.empty()) return Call(method, path, TJson{{"_zvrToken", token}}.dump());
    return Call(method, token.empty() ? path : path + "?_zvr_tok=" + token, method == "POST" ? "{}" : "");
  }

  void Check(const TGateCase& c, const std::string& token) {
    const TCallReply reply = Send(c.method, c.path, token);
    const std::string label = std::string(c.who) + " " + c.method + " " + c.path + " -> " + reply.body;
    if (c.expected == TOutcome::Pass) {
      EXPECT_TRUE(reply.PassedGate()) << label;
      return;
    }
    const bool sign_in = c.expected == TOutcome::SignIn;
    EXPECT_EQ(reply.status, sign_in ? 401 : 403) << label;
    TJson expected = {{"ok", false}, {sign_in ? "rbacRequired" : "rbacDenied", true}, {"error", ExpectedError(c.expected)}};
    EXPECT_EQ(reply.body, expected.dump()) << label;
  }
};

TEST_F(StaffGateTest, WhileStaffAccessIsOffEveryRequestPasses) {
  const TGateCase cases[] = {
      {"", "POST", "/api/member", TOutcome::Pass},           {"", "POST", "/api/settings", TOutcome::Pass},
      {"", "DELETE", "/api/zevaro/customers", TOutcome::Pass}, {"", "GET", "/api/zevaro/backup/download", TOutcome::Pass},
      {"", "GET", "/api/state", TOutcome::Pass},
  };
  for (const auto& c : cases) Check(c, "");
}

TEST_F(StaffGateTest, WhileOnAnUnsignedCallerReachesOnlySignInAndDiscovery) {
  TurnOnWithStaff();
  const TGateCase cases[] = {
      {"", "POST", "/api/checkin", TOutcome::SignIn},
      {"", "GET", "/api/state", TOutcome::SignIn},
      {"", "GET", "/api/members", TOutcome::SignIn},
      {"", "GET", "/api/zevaro/info", TOutcome::SignIn},
      {"", "GET", "/api/zevaro/customers", TOutcome::SignIn},
      {"", "GET", "/api/zevaro/backup/download", TOutcome::SignIn},
      {"", "POST", "/api/zevaro/rbac/audit", TOutcome::SignIn},
      {"", "POST", "/api/zevaro/hardware/scan", TOutcome::SignIn},
      {"", "GET", "/api/zevaro/rbac/config", TOutcome::Pass},
      {"", "POST", "/api/zevaro/rbac/logout", TOutcome::Pass},
      {"", "GET", "/api/zevaro/sync/ping", TOutcome::Pass},
      {"", "POST", "/api/zevaro/error-report", TOutcome::Pass},
      {"", "OPTIONS", "/api/checkin", TOutcome::Pass},
      {"", "GET", "/index.html", TOutcome::Pass},
      {"", "GET", "/favicon.ico", TOutcome::Pass},
  };
  for (const auto& c : cases) Check(c, "");
  Check({"", "GET", "/api/state", TOutcome::SignIn}, "ZVRSESS-000000000000000000000000");
}

TEST_F(StaffGateTest, SignedInStaffMayDoWhatTheirRoleAllows) {
  TurnOnWithStaff();
  const TGateCase cases[] = {
      {"desk.amy", "POST", "/api/checkin", TOutcome::Pass},
      {"desk.amy", "GET", "/api/state", TOutcome::Pass},
      {"desk.amy", "POST", "/api/zevaro/rbac/audit", TOutcome::Pass},
      {"desk.amy", "POST", "/api/settings", TOutcome::Restricted},
      {"desk.amy", "DELETE", "/api/zevaro/customers", TOutcome::Restricted},
      {"desk.amy", "GET", "/api/export-reports", TOutcome::NoExport},
      {"view.bob", "GET", "/api/members", TOutcome::Pass},
      {"view.bob", "POST", "/api/member", TOutcome::ReadOnly},
      {"view.bob", "PUT", "/api/member", TOutcome::ReadOnly},
      {"view.bob", "POST", "/api/zevaro/hardware/scan", TOutcome::Pass},
      {"view.bob", "POST", "/api/zevaro/backup/cloud/status", TOutcome::Pass},
      {"view.bob", "POST", "/api/report-preview", TOutcome::Pass},
      {"view.bob", "POST", "/api/zevaro/check-update", TOutcome::Pass},
      {"view.bob", "GET", "/api/zevaro/sync/export", TOutcome::NoExport},
      {"books.cy", "GET", "/api/zevaro/backup/download", TOutcome::Pass},
      {"books.cy", "GET", "/api/export-reports", TOutcome::Pass},
      {"books.cy", "POST", "/api/zevaro/backup/run-now", TOutcome::Restricted},
      {"books.cy", "POST", "/api/preset", TOutcome::Restricted},
      {"books.cy", "POST", "/api/checkin", TOutcome::ReadOnly},
      {"shift.dee", "POST", "/api/checkin", TOutcome::Pass},
      {"shift.dee", "GET", "/api/zevaro/business-profile", TOutcome::Pass},
      {"shift.dee", "POST", "/api/zevaro/business-profile", TOutcome::Restricted},
      {"shift.dee", "POST", "/api/settings", TOutcome::Restricted},
      {"shift.dee", "DELETE", "/api/zevaro/customers", TOutcome::Restricted},
      {"shift.dee", "GET", "/api/zevaro/sync/export", TOutcome::Pass},
      {"admin", "POST", "/api/settings", TOutcome::Pass},
      {"admin", "DELETE", "/api/zevaro/customers", TOutcome::Pass},
  };
  std::map<std::string, std::string> tokens{{"admin", SignIn("admin", kAdminPin)}};
  for (const auto& seed : kStaffSeeds) tokens[seed.username] = SignIn(seed.username, seed.pin);
  for (const auto& c : cases) Check(c, tokens.at(c.who));
}

TEST_F(StaffGateTest, ARoleIdOfAdminInAnyCaseHasEveryPermissionWhateverTheRolesSay) {
  const std::string owner_token = TurnOnWithStaff();
  // Strip the administrator role of everything; "Admin" users keep every right all the same.
  TJson config = Config(owner_token);
  TJson roles = config["roles"];
  roles[0]["fullAccess"] = false;
  for (auto& [flag, value] : roles[0]["actions"].items()) value = false;
  TJson users = config["users"];
  users.push_back({{"id", "usr-boss"}, {"name", "Boss"}, {"username", "boss"}, {"roleId", "Admin"}, {"pin", "7777"}});
  Post("/api/zevaro/rbac/save", {{"token", owner_token}, {"roles", roles}, {"users", users}});

  const std::string token = SignIn("boss", "7777");
  Check({"boss", "POST", "/api/settings", TOutcome::Pass}, token);
  Check({"boss", "DELETE", "/api/zevaro/customers", TOutcome::Pass}, token);
  Check({"boss", "GET", "/api/zevaro/backup/download", TOutcome::Pass}, token);
}

TEST_F(StaffGateTest, SuspendingAUserEndsTheEffectOfTheirSessionAtOnce) {
  const std::string owner_token = TurnOnWithStaff();
  const std::string cashier = SignIn("desk.amy", "2222");
  Check({"desk.amy", "POST", "/api/checkin", TOutcome::Pass}, cashier);

  TJson users = Config(owner_token)["users"];
  for (auto& user : users) {
    if (user["id"] == "usr-cashier") user["active"] = false;
  }
  Post("/api/zevaro/rbac/save", {{"token", owner_token}, {"users", users}});
  Check({"desk.amy", "POST", "/api/checkin", TOutcome::SignIn}, cashier);
}

TEST_F(StaffGateTest, StaffAccessSwitchedInTheFileByHandTakesEffectOnTheNextRequest) {
  TurnOnWithStaff();
  Check({"", "GET", "/api/state", TOutcome::SignIn}, "");
  const std::filesystem::path file = AppDir() / "data" / "zevaro_rbac.json";
  const std::filesystem::path backup = AppDir() / "zevaro_rbac.backup.json";
  std::filesystem::copy_file(file, backup);
  // As an administrator's edit does it: the file rewritten where it stands, not renamed into place.
  TJson document = StoredDocument();
  document["enabled"] = false;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << DataFileText(document);
  Check({"", "GET", "/api/state", TOutcome::Pass}, "");

  // As a restore does it: the saved copy written over the file.
  std::filesystem::copy_file(backup, file, std::filesystem::copy_options::overwrite_existing);
  Check({"", "GET", "/api/state", TOutcome::SignIn}, "");
  Check({"", "POST", "/api/checkin", TOutcome::SignIn}, "");

  std::ofstream(file, std::ios::binary | std::ios::trunc) << DataFileText(document);
  Check({"", "POST", "/api/checkin", TOutcome::Pass}, "");
}

TEST_F(StaffGateTest, SigningOutEndsTheSession) {
  TurnOnWithStaff();
  const std::string cashier = SignIn("desk.amy", "2222");
  Post("/api/zevaro/rbac/logout", {{"token", cashier}});
  Check({"desk.amy", "POST", "/api/checkin", TOutcome::SignIn}, cashier);
  EXPECT_EQ(StoredDocument()["auditLog"][0]["event"], "Signed out / locked workstation");
  EXPECT_EQ(StoredDocument()["auditLog"][0]["actor"], "desk.amy");
}

}  // namespace
