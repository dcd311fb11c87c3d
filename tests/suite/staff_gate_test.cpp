// The staff access gate in front of every "/api/" request, row by row.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "suite/services/zevaro_manager.h"
#include "suite_server_fixture.h"

namespace {

// Pass means only that the gate let the request through; the route may still answer with an error
// of its own. SignIn is a 401 and the other refusals are 403s told apart by their text.
enum class TOutcome { Pass, SignIn, Restricted, ReadOnly, NoExport };

// The username is also the key under which a table's loop looks up the session token, so a row may
// name only a user who was signed in beforehand.
struct TGateCase {
  const char* who;  // "" for no session, else a username
  const char* method;
  const char* path;
  TOutcome expected;
};

// Leaving out a default case lets the compiler warn when an outcome is added without its text.
// Pass has no error and gives an empty string.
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

// A signed-in request the route answered, or the gate's refusal of it.
void ExpectAnswered(const TCallReply& reply, TOutcome expected, const std::string& label) {
  // Stricter than Check: a request that passes must also succeed in its route, so the body has to
  // be complete. A refusal is expected as a 403, which means SignIn, a 401, cannot be checked
  // here.
  if (expected == TOutcome::Pass) {
    EXPECT_EQ(reply.status, 200) << label;
  } else {
    EXPECT_EQ(reply.status, 403) << label;
    EXPECT_EQ(reply.Json()["error"], ExpectedError(expected)) << label;
  }
}

class StaffGateTest : public SuiteServerTest {
 protected:
  // Sends the request with the token where the interface puts it: in the JSON body of a POST, in the query
  // string otherwise.
  TCallReply Send(const std::string& method, const std::string& path, const std::string& token) {
    // A POST without a token falls through to the last line, which sends "{}" so that the body is
    // still valid JSON.
    if (method == "POST" && !token.empty()) return Call(method, path, TJson{{"_zvrToken", token}}.dump());
    // A path that already has a query gets the token after "&": "/api/desk?limit=5" becomes
    // "/api/desk?limit=5&_zvr_tok=" and the token. A second "?" would make the token part of the
    // limit's value.
    const char* separator = path.find('?') == std::string::npos ? "?" : "&";
    return Call(method, token.empty() ? path : path + separator + "_zvr_tok=" + token, method == "POST" ? "{}" : "");
  }

  void Check(const TGateCase& c, const std::string& token) {
    const TCallReply reply = Send(c.method, c.path, token);
    const std::string label = std::string(c.who) + " " + c.method + " " + c.path + " -> " + reply.body;
    // The status is left open because many rows send too little for the route to succeed, such as
    // a check-in that names no member.
    if (c.expected == TOutcome::Pass) {
      EXPECT_TRUE(reply.PassedGate()) << label;
      return;
    }
    const bool sign_in = c.expected == TOutcome::SignIn;
    EXPECT_EQ(reply.status, sign_in ? 401 : 403) << label;
    // The whole body is compared as text, so an additional field or a different flag fails the row
    // even when the status and the message are right.
    TJson expected = {{"ok", false}, {sign_in ? "rbacRequired" : "rbacDenied", true}, {"error", ExpectedError(c.expected)}};
    EXPECT_EQ(reply.body, expected.dump()) << label;
  }
};

// Staff access is not turned on here, so these rows run in the state a new program folder starts
// with. They take in writes, a delete, a download and a read, which are refused to an unsigned
// caller once it is on.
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
  // The configuration can be read and a session ended without signing in, but writing an audit
  // event cannot be done. OPTIONS passes on the very path whose POST is refused, and paths outside
  // "/api/" are not gated.
  const TGateCase cases[] = {
      {"", "POST", "/api/checkin", TOutcome::SignIn},
      {"", "GET", "/api/state", TOutcome::SignIn},
      {"", "GET", "/api/members", TOutcome::SignIn},
      {"", "GET", "/api/state?members=none", TOutcome::SignIn},
      {"", "GET", "/api/checkin-candidates?query=GF-1001", TOutcome::SignIn},
      {"", "GET", "/api/desk", TOutcome::SignIn},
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
  // A token that belongs to no session counts the same as none: the answer is the 401 that asks
  // for a sign-in, not a 403.
  Check({"", "GET", "/api/state", TOutcome::SignIn}, "ZVRSESS-000000000000000000000000");
}

TEST_F(StaffGateTest, SignedInStaffMayDoWhatTheirRoleAllows) {
  TurnOnWithStaff();
  // Read-only does not mean that a POST is refused as such: the viewer may still scan, ask for the
  // cloud status and check for updates. The rows also fix which refusal is given. The accountant
  // gets Restricted for running a backup, which takes a right of its own, but ReadOnly for a
  // check-in, which is an ordinary write.
  const TGateCase cases[] = {
      {"desk.amy", "POST", "/api/checkin", TOutcome::Pass},
      {"desk.amy", "GET", "/api/state", TOutcome::Pass},
      {"desk.amy", "POST", "/api/zevaro/rbac/audit", TOutcome::Pass},
      {"desk.amy", "POST", "/api/settings", TOutcome::Restricted},
      {"desk.amy", "DELETE", "/api/zevaro/customers", TOutcome::Restricted},
      {"desk.amy", "GET", "/api/export/csv?type=attendance", TOutcome::NoExport},
      {"desk.amy", "GET", "/api/receipt/GF-PAY-001", TOutcome::Pass},
      {"desk.amy", "GET", "/api/checkin-candidates?query=GF-1001", TOutcome::Pass},
      {"desk.amy", "GET", "/api/desk?limit=5", TOutcome::Pass},
      {"view.bob", "GET", "/api/members?q=a&status=Active", TOutcome::Pass},
      {"view.bob", "GET", "/api/state?members=none", TOutcome::Pass},
      {"view.bob", "GET", "/api/receipt?id=GF-PAY-001", TOutcome::Pass},
      {"view.bob", "POST", "/api/member", TOutcome::ReadOnly},
      {"view.bob", "POST", "/api/zevaro/hardware/scan", TOutcome::Pass},
      {"view.bob", "POST", "/api/zevaro/backup/cloud/status", TOutcome::Pass},
      {"desk.amy", "POST", "/api/zevaro/backup/cloud/restore", TOutcome::Restricted},
      {"shift.dee", "POST", "/api/zevaro/backup/cloud/restore", TOutcome::Restricted},
      {"view.bob", "GET", "/api/report-preview?type=attendance", TOutcome::Pass},
      {"view.bob", "POST", "/api/zevaro/check-update", TOutcome::Pass},
      {"view.bob", "GET", "/api/zevaro/sync/export", TOutcome::NoExport},
      {"books.cy", "GET", "/api/zevaro/backup/download", TOutcome::Pass},
      {"books.cy", "GET", "/api/export/csv", TOutcome::Pass},
      {"books.cy", "GET", "/api/report-preview?type=revenue", TOutcome::Pass},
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
  // Everyone signs in before the first row, so all these sessions are open together and a later
  // sign-in must not end an earlier one.
  std::map<std::string, std::string> tokens{{"admin", SignIn("admin", kAdminPin)}};
  for (const auto& seed : kStaffSeeds) tokens[seed.username] = SignIn(seed.username, seed.pin);
  // Looking up with at() throws when a row names a user without a session. The [] operator would
  // add an empty token and quietly test an unsigned caller instead.
  for (const auto& c : cases) Check(c, tokens.at(c.who));
}

// A member's profile is open to every signed-in user and a photo to whoever may register; correcting a
// member's details needs canEdit, and the audit trail canViewFinancials.
TEST_F(StaffGateTest, ProfileCorrectionsNeedTheEditPermissionAndTheTrailTheFinancialOne) {
  TurnOnWithStaff();
  // The viewer's two POSTs are refused differently: storing a photo is an ordinary write and gives
  // ReadOnly, while a member update gives Restricted because the missing edit permission is
  // reported first. No member is created here, so a row that passes may still end in the route's
  // own error.
  const TGateCase cases[] = {
      {"", "GET", "/api/member-profile?member_id=1", TOutcome::SignIn},
      {"", "GET", "/api/member-photo?member_id=1", TOutcome::SignIn},
      {"", "GET", "/api/phone-owners?phone=0700", TOutcome::SignIn},
      {"", "GET", "/api/audit", TOutcome::SignIn},
      {"", "POST", "/api/member-update", TOutcome::SignIn},
      {"desk.amy", "GET", "/api/member-profile?member_id=1", TOutcome::Pass},
      {"desk.amy", "GET", "/api/member-photo?member_id=1", TOutcome::Pass},
      {"desk.amy", "GET", "/api/phone-owners?phone=0700", TOutcome::Pass},
      {"desk.amy", "POST", "/api/member-photo", TOutcome::Pass},
      {"desk.amy", "POST", "/api/member-update", TOutcome::Restricted},
      {"desk.amy", "GET", "/api/audit", TOutcome::Restricted},
      {"view.bob", "GET", "/api/member-profile?member_id=1", TOutcome::Pass},
      {"view.bob", "POST", "/api/member-photo", TOutcome::ReadOnly},
      {"view.bob", "POST", "/api/member-update", TOutcome::Restricted},
      {"view.bob", "GET", "/api/audit", TOutcome::Restricted},
      {"books.cy", "GET", "/api/audit?from=2025-06-01", TOutcome::Pass},
      {"books.cy", "POST", "/api/member-update", TOutcome::Restricted},
      {"shift.dee", "POST", "/api/member-update", TOutcome::Pass},
      {"shift.dee", "GET", "/api/audit?q=freeze", TOutcome::Pass},
      {"admin", "POST", "/api/member-update", TOutcome::Pass},
      {"admin", "GET", "/api/audit", TOutcome::Pass},
  };
  // The empty username maps to an empty token, which lets the unsigned rows go through the same
  // loop as the others.
  std::map<std::string, std::string> tokens{{"", ""}, {"admin", SignIn("admin", kAdminPin)}};
  for (const auto& seed : kStaffSeeds) tokens[seed.username] = SignIn(seed.username, seed.pin);
  for (const auto& c : cases) Check(c, tokens.at(c.who));
}

// Freezing and unfreezing change a membership's standing without a sale: they need canEdit, which the
// cashier lacks and the shift manager has, while renewing stays open to the cashier. However a body spells
// its action, what the gate lets a cashier through freezes nobody.
TEST_F(StaffGateTest, FreezingThroughRenewNeedsTheEditPermissionAndRenewingDoesNot) {
  const std::string owner = TurnOnWithStaff();
  std::map<std::string, std::string> tokens{{"admin", owner}};
  for (const auto& seed : kStaffSeeds) tokens[seed.username] = SignIn(seed.username, seed.pin);
  // The plan comes first because the member is registered with its id. This is the only member in
  // the test, and the loop below finds it again by its number, GF-1001.
  const int plan = Post("/api/plan", {{"_zvrToken", owner}, {"name", "Monthly"}, {"price", 2500}})["plan_id"];
  const int member = Post("/api/member", {{"_zvrToken", owner}, {"full_name", "Amy"}, {"plan_id", plan}})["member"]["id"];

  struct Case {
    const char* who;
    const char* action;  // the body's text after the token and member id
    TOutcome expected;
    const char* status_after;
  };
  // The rows run in order on one member, and each starts from the status the row before it left,
  // so they cannot be rearranged freely. Near the end the shift manager freezes the membership,
  // the cashier's unfreeze is refused and leaves it "Frozen", and the cashier's renewal then makes
  // it "Active". Of two "action" keys the last one counts, so "renew" then "freeze" is refused and
  // the reverse passes. A capital "Action" is a different key and freezes nothing.
  const Case cases[] = {
      {"desk.amy", R"("action":"freeze")", TOutcome::Restricted, "Active"},
      {"desk.amy", R"("action":"  FReeze\t")", TOutcome::Restricted, "Active"},
      {"desk.amy", R"("action":"fr\u0065eze")", TOutcome::Restricted, "Active"},
      {"desk.amy", R"("action":"renew","action":"freeze")", TOutcome::Restricted, "Active"},
      {"desk.amy", R"("action":" Unfreeze ")", TOutcome::Restricted, "Active"},
      {"desk.amy", R"("action":"renew")", TOutcome::Pass, "Active"},
      {"desk.amy", R"("action":"")", TOutcome::Pass, "Active"},
      {"desk.amy", R"("action":1)", TOutcome::Pass, "Active"},
      {"desk.amy", R"("Action":"freeze")", TOutcome::Pass, "Active"},
      {"desk.amy", R"("action":"freeze","action":"renew")", TOutcome::Pass, "Active"},
      {"view.bob", R"("action":"renew")", TOutcome::ReadOnly, "Active"},
      {"view.bob", R"("action":"freeze")", TOutcome::Restricted, "Active"},
      {"books.cy", R"("action":"freeze")", TOutcome::Restricted, "Active"},
      {"shift.dee", R"("action":"Freeze")", TOutcome::Pass, "Frozen"},
      {"desk.amy", R"("action":"unfreeze")", TOutcome::Restricted, "Frozen"},
      {"desk.amy", R"("action":"renew")", TOutcome::Pass, "Active"},
      {"shift.dee", R"("action":"freeze")", TOutcome::Pass, "Frozen"},
      {"shift.dee", R"("action":"unfreeze")", TOutcome::Pass, "Active"},
      {"admin", R"("action":"freeze")", TOutcome::Pass, "Frozen"},
  };
  for (const Case& c : cases) {
    // The body is put together as text because a JSON object could not hold the same key twice,
    // and writing one out would lose the escaped spelling of "freeze".
    const std::string body = R"({"_zvrToken":")" + tokens.at(c.who) + R"(","member_id":)" + std::to_string(member) +
                             "," + c.action + "}";
    const TCallReply reply = Call("POST", "/api/renew", body);
    const std::string label = std::string(c.who) + " " + c.action + " -> " + reply.body;
    ExpectAnswered(reply, c.expected, label);
    // The status is read with the owner's token after refused requests as well, so a freeze that
    // was refused but carried out all the same would show.
    const TJson found = Call("GET", "/api/members?q=GF-1001&_zvr_tok=" + owner).Json();
    EXPECT_EQ(found["members"][0]["status"], c.status_after) << label;
  }
}

// The customer list's POST route deletes when its body says so: that needs canDelete, as the DELETE route
// does, so a role that may only add and edit customers cannot remove one through the form.
TEST_F(StaffGateTest, DeletingACustomerThroughThePostFormNeedsTheDeletePermission) {
  const std::string owner = TurnOnWithStaff();
  std::map<std::string, std::string> tokens{{"admin", owner}};
  for (const auto& seed : kStaffSeeds) tokens[seed.username] = SignIn(seed.username, seed.pin);
  const std::string id = Post("/api/zevaro/customers", {{"_zvrToken", owner}, {"name", "Acme Ltd"}})["customers"][0]["id"];

  struct Case {
    const char* who;
    const char* action;
    TOutcome expected;
  };
  // Case is ignored but blanks are not trimmed: "Delete" is refused to the cashier, while "
  // DELETE" with its leading blank passes and must then delete nothing. This differs from the
  // renew route's rows, where "  FReeze\t" still counts as a freeze.
  const Case cases[] = {
      {"shift.dee", "delete", TOutcome::Restricted}, {"desk.amy", " DELETE", TOutcome::Pass},
      {"desk.amy", "Delete", TOutcome::Restricted},  {"view.bob", "delete", TOutcome::Restricted},
      {"view.bob", "save", TOutcome::ReadOnly},      {"shift.dee", "save", TOutcome::Pass},
  };
  for (const Case& c : cases) {
    // The id and name make the body complete for a save too. Since the id is that of the existing
    // customer, a save must update it, and the count of one below rules out a duplicate as well as
    // a deletion.
    const TJson body = {{"_zvrToken", tokens.at(c.who)}, {"id", id}, {"name", "Acme Ltd"}, {"action", c.action}};
    const TCallReply reply = Call("POST", "/api/zevaro/customers", body.dump());
    const std::string label = std::string(c.who) + " " + c.action + " -> " + reply.body;
    ExpectAnswered(reply, c.expected, label);
    EXPECT_EQ(Call("GET", "/api/zevaro/customers?_zvr_tok=" + owner).Json()["customers"].size(), 1u) << label;
  }
  // The owner's delete shows that the same form does remove the customer when it is allowed, so
  // the unchanged count in the loop is the gate's doing.
  const TJson deleted = Post("/api/zevaro/customers", {{"_zvrToken", owner}, {"id", id}, {"action", "delete"}});
  EXPECT_TRUE(deleted["customers"].empty()) << deleted.dump();
}

TEST_F(StaffGateTest, ARoleIdOfAdminInAnyCaseHasEveryPermissionWhateverTheRolesSay) {
  const std::string owner_token = TurnOnWithStaff();
  // Strip the administrator role of everything; "Admin" users keep every right all the same.
  TJson config = Config(owner_token);
  // The administrator role is expected at the front of the list, and the next lines change it by
  // position.
  TJson roles = config["roles"];
  roles[0]["fullAccess"] = false;
  // The bound value refers into the roles document, so the assignment clears the flag there and
  // not in a copy.
  for (auto& [flag, value] : roles[0]["actions"].items()) value = false;
  TJson users = config["users"];
  // "Admin" differs in case from the id "admin", and that role has just lost its flags. The new
  // user's rights can therefore come only from the role id, compared without regard to case.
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

  // The list is read, changed and sent back whole, so the other users stay in the save and only
  // the cashier's active flag differs.
  TJson users = Config(owner_token)["users"];
  for (auto& user : users) {
    if (user["id"] == "usr-cashier") user["active"] = false;
  }
  Post("/api/zevaro/rbac/save", {{"token", owner_token}, {"users", users}});
  // The token is the one that passed a moment ago. A suspended user is answered as if not signed
  // in, with 401, not as a user who lacks a permission.
  Check({"desk.amy", "POST", "/api/checkin", TOutcome::SignIn}, cashier);
}

TEST_F(StaffGateTest, StaffAccessSwitchedInTheFileByHandTakesEffectOnTheNextRequest) {
  TurnOnWithStaff();
  Check({"", "GET", "/api/state", TOutcome::SignIn}, "");
  const std::filesystem::path file = AppDir() / "data" / "zevaro_rbac.json";
  const std::filesystem::path backup = AppDir() / "zevaro_rbac.backup.json";
  // The copy is taken while staff access is on and kept outside the data folder, ready to be
  // written back further down.
  std::filesystem::copy_file(file, backup);
  // As an administrator's edit does it: the file rewritten where it stands, not renamed into place.
  TJson document = StoredDocument();
  document["enabled"] = false;
  // The stream truncates the file and writes into the same one, so the change has to be noticed
  // without the file being replaced. It closes at the end of the statement, and the very next
  // request must see the new content.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << DataFileText(document);
  Check({"", "GET", "/api/state", TOutcome::Pass}, "");

  // As a restore does it: the saved copy written over the file.
  std::filesystem::copy_file(backup, file, std::filesystem::copy_options::overwrite_existing);
  Check({"", "GET", "/api/state", TOutcome::SignIn}, "");
  Check({"", "POST", "/api/checkin", TOutcome::SignIn}, "");

  // This writes the same text as the first edit did, so a state that was read before must be
  // picked up again after the restore in between.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << DataFileText(document);
  Check({"", "POST", "/api/checkin", TOutcome::Pass}, "");
}

TEST_F(StaffGateTest, SigningOutEndsTheSession) {
  TurnOnWithStaff();
  const std::string cashier = SignIn("desk.amy", "2222");
  Post("/api/zevaro/rbac/logout", {{"token", cashier}});
  // The old token is refused with 401, as one that never belonged to a session would be.
  Check({"desk.amy", "POST", "/api/checkin", TOutcome::SignIn}, cashier);
  // The newest audit entry is at index 0. It names the user although the request carried only the
  // token, so the name has to come from the session that is being ended.
  EXPECT_EQ(StoredDocument()["auditLog"][0]["event"], "Signed out / locked workstation");
  EXPECT_EQ(StoredDocument()["auditLog"][0]["actor"], "desk.amy");
}

// A role that may download reports but not see the club's money: the revenue report and the trainer payout
// statement stay closed to it whichever way the query names the report.
TEST_F(StaffGateTest, ReportsNeedTheFinancialFlagForMoneyAndExportsTheExportFlag) {
  const std::string owner = TurnOnWithStaff();
  TJson config = Config(owner);
  TJson roles = config["roles"];
  // None of the seeded roles can export without also seeing the finances: the cashier and the
  // viewer may not export, and the accountant and the shift manager have both rights. This role
  // separates the two.
  roles.push_back({{"id", "clerk"}, {"name", "Records clerk"}, {"fullAccess", false},
                   {"actions", {{"canExport", true}, {"canViewFinancials", false}, {"canPrint", true}}}});
  TJson users = config["users"];
  users.push_back(
      {{"id", "usr-clerk"}, {"name", "Clerk"}, {"username", "rec.eve"}, {"roleId", "clerk"}, {"pin", "6666"}});
  Post("/api/zevaro/rbac/save", {{"token", owner}, {"roles", roles}, {"users", users}});

  // The export permission is checked before the kind of report: the viewer gets NoExport even for
  // the revenue export, while the clerk, who may export, gets Restricted for it. A query that
  // names no report counts as revenue, which is why the bare preview and export paths are refused.
  // "kind" is accepted for a preview but not for an export, so the clerk's "kind=attendance"
  // export counts as naming none.
  const TGateCase cases[] = {
      {"view.bob", "GET", "/api/export/csv?type=attendance", TOutcome::NoExport},
      {"view.bob", "GET", "/api/export/excel?type=revenue", TOutcome::NoExport},
      {"view.bob", "GET", "/api/export/xlsx", TOutcome::NoExport},
      {"view.bob", "GET", "/api/report-preview?type=revenue", TOutcome::Restricted},
      {"view.bob", "GET", "/api/report-preview", TOutcome::Restricted},
      {"view.bob", "GET", "/api/report-preview?type=trainers", TOutcome::Restricted},
      {"view.bob", "GET", "/api/report-preview?type=sales", TOutcome::Restricted},
      {"view.bob", "GET", "/api/report-preview?kind=expiring", TOutcome::Pass},
      {"desk.amy", "GET", "/api/report-preview?type=Attendance&from=2024-01-01", TOutcome::Pass},
      {"desk.amy", "GET", "/api/export/csv?type=expiring", TOutcome::NoExport},
      {"rec.eve", "GET", "/api/export/csv?type=attendance", TOutcome::Pass},
      {"rec.eve", "GET", "/api/export/xlsx?type=expiring", TOutcome::Pass},
      {"rec.eve", "GET", "/api/export/excel?from=2024-01-01&type=attendance", TOutcome::Pass},
      {"rec.eve", "GET", "/api/export/csv?type=revenue", TOutcome::Restricted},
      {"rec.eve", "GET", "/api/export/excel", TOutcome::Restricted},
      {"rec.eve", "GET", "/api/export/xlsx?type=trainers", TOutcome::Restricted},
      // Read one way by the gate and another by the club route, each of these would give away the revenue.
      {"rec.eve", "GET", "/api/export/csv?kind=attendance", TOutcome::Restricted},
      {"rec.eve", "GET", "/api/export/csv?TYPE=attendance", TOutcome::Restricted},
      {"rec.eve", "GET", "/api/export/csv?type=attendance&type=revenue", TOutcome::Restricted},
      {"rec.eve", "GET", "/api/export/csv?typ%65=revenue&type=attendance", TOutcome::Restricted},
      {"rec.eve", "GET", "/api/export/csv?type=attendance=revenue", TOutcome::Restricted},
      {"rec.eve", "GET", "/api/export/csv?=type=revenue&type=attendance", TOutcome::Restricted},
      {"rec.eve", "GET", "/api/report-preview?kind=attendance&typ%65=revenue", TOutcome::Restricted},
      {"books.cy", "GET", "/api/export/xlsx?type=trainers", TOutcome::Pass},
      {"books.cy", "GET", "/api/report-preview", TOutcome::Pass},
  };
  std::map<std::string, std::string> tokens{{"rec.eve", SignIn("rec.eve", "6666")}};
  for (const auto& seed : kStaffSeeds) tokens[seed.username] = SignIn(seed.username, seed.pin);
  for (const auto& c : cases) Check(c, tokens.at(c.who));

  // What the gate let through as a report without money is one in the club route's reading too.
  const TCallReply preview = Send("GET", "/api/report-preview?kind=expiring", tokens.at("view.bob"));
  // Check only shows that the gate let a request through; the reply's own type shows which report
  // the route then made.
  EXPECT_EQ(preview.Json()["type"], "expiring");
  const TCallReply csv = Send("GET", "/api/export/csv?type=attendance", tokens.at("rec.eve"));
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // CSV begins with the attendance report's heading.
  EXPECT_EQ(csv.body.rfind("Checkin Time,", 0), 0u) << csv.body;
}

TEST_F(StaffGateTest, PathsNoRouteAnswersAreRefusedWhileOnAndGoOnToTheNoRouteReplyWhileOff) {
  // Some of these are real paths with a method they do not have, and others do not exist.
  // "/api/export-reports" merely begins like the export routes, so matching on the opening letters
  // alone would be caught here.
  const std::pair<const char*, const char*> unknown[] = {
      {"GET", "/api/member"}, {"POST", "/api/members"}, {"PUT", "/api/member"}, {"DELETE", "/api/member"},
      {"GET", "/api/export-reports"},
      {"GET", "/api/zevaro/rbac/login"}, {"POST", "/api/zevaro/no-such-thing"},
  };
  for (const auto& [method, path] : unknown) {
    const TCallReply reply = Call(method, path, std::string(method) == "GET" ? "" : "{}");
    EXPECT_EQ(reply.status, 404) << method << " " << path << " " << reply.body;
  }
  // Turned on halfway so that the same list is tried in both states.
  const std::string owner = TurnOnWithStaff();
  for (const auto& [method, path] : unknown) {
    Check({"", method, path, TOutcome::SignIn}, "");
    // Even the administrator gets a 403 here: full rights do not open a path the gate has no rule
    // for, and the router's 404 is seen only while staff access is off.
    Check({"admin", method, path, TOutcome::Restricted}, owner);
  }
}

TEST_F(StaffGateTest, WhileOnOnlyAnAdministratorMayRestartTheProgram) {
  // Atomic because the handler may run on a server thread while the test reads the count.
  std::atomic<int> requests{0};
  // The handler only counts, so a restart that is allowed does not end the test program.
  Manager().SetShutdownRequest([&requests] { ++requests; });
  const std::string owner = TurnOnWithStaff();
  std::map<std::string, std::string> tokens{{"admin", owner}};
  for (const auto& seed : kStaffSeeds) tokens[seed.username] = SignIn(seed.username, seed.pin);

  const TGateCase refused[] = {
      {"", "POST", "/api/zevaro/restart-update", TOutcome::SignIn},
      {"desk.amy", "POST", "/api/zevaro/restart-update", TOutcome::Restricted},
      {"shift.dee", "POST", "/api/zevaro/restart-update", TOutcome::Restricted},
  };
  // The map has no entry for the empty username, and at() would throw for it, so the unsigned row
  // gets its empty token here.
  for (const auto& c : refused) Check(c, c.who[0] == '\0' ? "" : tokens.at(c.who));
  // A request that a refused row made late would slip past this check but still show at the end,
  // where the count must be exactly one.
  EXPECT_EQ(requests.load(), 0);

  const TCallReply reply = Send("POST", "/api/zevaro/restart-update", owner);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, R"({"ok":true,"restarting":true})");
  // Requested once the reply has been written, which may be a moment after the client has read it.
  for (int waited = 0; requests.load() == 0 && waited < 1000; ++waited) {
    // At most 1000 waits of 10 ms, about ten seconds, and the loop stops as soon as the request is
    // counted. If it never comes, the count stays 0 and the next check fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(requests.load(), 1);
  // The handler holds a reference to the local counter, so it has to be removed before the counter
  // goes out of scope.
  Manager().SetShutdownRequest(nullptr);
}

}  // namespace
