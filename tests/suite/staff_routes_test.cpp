// Signing in and out, saving users and roles, the audit trail and the public configuration.
#include <regex>
#include <string>

#include "suite_server_fixture.h"

namespace {

using StaffRoutesTest = SuiteServerTest;

// Drives the staff access routes over HTTP and checks each outcome in the reply, the stored
// document or a later request. Many tests start with TurnOnWithStaff, whose token makes later
// requests act as the owner. A save test reads the user list with Config, edits a copy and posts
// the whole list back, then compares StoredDocument with an earlier snapshot. UserById serves
// those comparisons: on a missing id it records a failure and returns an empty object, so the test
// runs on instead of stopping.
TJson UserById(const TJson& users, const std::string& id) {
  for (const auto& user : users) {
    if (user.value("id", "") == id) return user;
  }
  ADD_FAILURE() << "no user " << id;
  return TJson::object();
}

TEST_F(StaffRoutesTest, TheDefaultConfigurationIsOffWithTheOwnerAsCurrentUser) {
  const TJson config = Config();
  EXPECT_EQ(config["ok"], true);
  EXPECT_EQ(config["enabled"], false);
  EXPECT_EQ(config["roles"].size(), 5u);
  EXPECT_EQ(config["currentUser"]["id"], "usr-admin");
  EXPECT_EQ(config["currentUser"]["hasPin"], false);
  EXPECT_FALSE(config["currentUser"].contains("pinHash"));
  EXPECT_FALSE(config.contains("token"));
  // The keys are collected as they iterate, so the vector comparison fixes their order as well as
  // their presence.
  std::vector<std::string> keys;
  for (const auto& [key, value] : config.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"ok", "enabled", "requireLoginOnStart", "autoLockMinutes", "roles", "users",
                                            "currentUser", "auditLog"}));
}

TEST_F(StaffRoutesTest, TurningOnNeedsAnActiveAdministratorWithAPin) {
  TJson users = Config()["users"];
  EXPECT_EQ(Post("/api/zevaro/rbac/save", {{"enabled", true}, {"users", users}}, 422)["error"],
            "Set a 4-8 digit PIN on your Owner / Administrator account before turning on Staff Access.");
  // This also shows that the Config call above creates no file merely by reading the defaults.
  EXPECT_FALSE(std::filesystem::exists(AppDir() / "data" / "zevaro_rbac.json")) << "nothing is saved";

  // Relies on the owner being listed first; in another order the PIN would go to a different
  // account.
  users[0]["pin"] = "1234";
  const TJson saved = Post("/api/zevaro/rbac/save", {{"enabled", true}, {"users", users}});
  EXPECT_EQ(saved["enabled"], true);
  EXPECT_EQ(saved["currentUser"]["id"], "usr-admin") << "the saving desk is signed in as the owner";
  EXPECT_EQ(saved["currentUser"]["hasPin"], true);
  // The token comes from the save reply, so turning access on opens a session without a separate
  // sign-in.
  EXPECT_EQ(Config(saved["token"])["currentUser"]["id"], "usr-admin");
  // Index 0 is the newest entry. No auditNote was sent, so the default text is stored.
  EXPECT_EQ(StoredDocument()["auditLog"][0]["event"], "Updated staff users, roles & screen permissions");
}

TEST_F(StaffRoutesTest, TheLastActiveAdministratorCannotBeRemoved) {
  const std::string owner = TurnOnWithStaff();
  const TJson before = StoredDocument();
  TJson users = Config(owner)["users"];
  const char* expected = "At least one active Owner / Administrator account must remain enabled.";

  // Each attempt edits its own copy of the list, so each refusal has one cause: suspended, demoted
  // or removed.
  TJson suspended = users;
  suspended[0]["active"] = false;
  EXPECT_EQ(Post("/api/zevaro/rbac/save", {{"token", owner}, {"users", suspended}}, 422)["error"], expected);
  TJson demoted = users;
  demoted[0]["roleId"] = "manager";
  EXPECT_EQ(Post("/api/zevaro/rbac/save", {{"token", owner}, {"users", demoted}}, 422)["error"], expected);
  TJson removed = users;
  removed.erase(0);
  EXPECT_EQ(Post("/api/zevaro/rbac/save", {{"token", owner}, {"users", removed}}, 422)["error"], expected);
  // Comparing the whole document covers the audit log too: a refused save must not leave an entry
  // there.
  EXPECT_EQ(StoredDocument(), before);
}

TEST_F(StaffRoutesTest, SavingKeepsPinsUnlessANewOneIsGiven) {
  const std::string owner = TurnOnWithStaff();
  const TJson stored = StoredDocument();

  // The users exactly as the configuration shows them: no hashes, "hasPin" instead.
  TJson users = Config(owner)["users"];
  // The posted users carry neither a PIN nor a hash, so the server has to carry the stored hashes
  // over itself. Writing the list as received would wipe every PIN.
  Post("/api/zevaro/rbac/save", {{"token", owner}, {"users", users}});
  EXPECT_EQ(UserById(StoredDocument()["users"], "usr-cashier")["pinHash"],
            UserById(stored["users"], "usr-cashier")["pinHash"]);
  // "hasPin" belongs to the reply only; storing it would let it disagree with the hash.
  EXPECT_FALSE(UserById(StoredDocument()["users"], "usr-cashier").contains("hasPin"));

  for (auto& user : users) user["pin"] = "   ";
  Post("/api/zevaro/rbac/save", {{"token", owner}, {"users", users}});
  EXPECT_EQ(StoredDocument()["users"], stored["users"]) << "blank PINs keep every stored hash";
  SignIn("desk.amy", "2222");

  // Only the cashier gets a new PIN. The empty strings replace the blanks set above and must count
  // as "no change" too.
  for (auto& user : users) user["pin"] = user["id"] == "usr-cashier" ? "8888" : "";
  Post("/api/zevaro/rbac/save", {{"token", owner}, {"users", users}});
  EXPECT_NE(UserById(StoredDocument()["users"], "usr-cashier")["pinHash"],
            UserById(stored["users"], "usr-cashier")["pinHash"]);
  // The old PIN has to stop working at once, which a changed hash alone would not prove.
  Post("/api/zevaro/rbac/login", {{"username", "desk.amy"}, {"pin", "2222"}}, 401);
  SignIn("desk.amy", "8888");
  EXPECT_EQ(UserById(StoredDocument()["users"], "usr-viewer")["pinHash"],
            UserById(stored["users"], "usr-viewer")["pinHash"]);
}

TEST_F(StaffRoutesTest, NewUsersGetAnIdAndPinHashesAreNeverShown) {
  const std::string owner = TurnOnWithStaff();
  TJson users = Config(owner)["users"];
  // The entry has no id, so the server must assign one. "shirtSize" stands for a key the server
  // has no rule for.
  users.push_back({{"name", "New Trainer"}, {"username", "trainer"}, {"roleId", "cashier"}, {"pin", "4321"},
                   {"hasPin", false}, {"shirtSize", "M"}});
  const TJson saved = Post("/api/zevaro/rbac/save", {{"token", owner}, {"users", users}});
  // Relies on the save keeping the list order, with the new user last.
  const TJson added = saved["users"].back();
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_TRUE(added["id"].get<std::string>().rfind("usr-", 0) == 0) << added.dump();
  EXPECT_EQ(added["hasPin"], true);
  EXPECT_EQ(added["shirtSize"], "M") << "keys the interface adds are kept";
  for (const auto& user : saved["users"]) {
    EXPECT_FALSE(user.contains("pinHash"));
    EXPECT_FALSE(user.contains("pin"));
  }
  // Signing in proves that the PIN sent with the new entry was really stored for it.
  const TJson login = Post("/api/zevaro/rbac/login", {{"username", "trainer"}, {"pin", "4321"}});
  EXPECT_FALSE(login["user"].contains("pinHash"));
  EXPECT_EQ(login["user"]["hasPin"], true);
  EXPECT_EQ(login["config"]["currentUser"]["username"], "trainer");
}

TEST_F(StaffRoutesTest, SavingWhileOnNeedsUserManagementOrTheAdminPin) {
  const std::string owner = TurnOnWithStaff();
  // The list is posted back unchanged, so the only thing that can decide these saves is who sends
  // them.
  const TJson users = Config(owner)["users"];
  const TJson denied = {{"ok", false},
                        {"rbacDenied", true},
                        {"error", "Administrator permission or Admin PIN is required to update users and roles."}};

  EXPECT_EQ(Post("/api/zevaro/rbac/save", {{"users", users}}, 403), denied);
  // A valid session is not enough: this user is signed in but may not manage users.
  EXPECT_EQ(Post("/api/zevaro/rbac/save", {{"token", SignIn("shift.dee", "5555")}, {"users", users}}, 403), denied);
  EXPECT_EQ(Post("/api/zevaro/rbac/save", {{"adminPin", "9999"}, {"users", users}}, 403), denied);

  // The right Admin PIN replaces a token. The note is stored without its outer blanks and takes
  // the place of the default audit text.
  const TJson saved =
      Post("/api/zevaro/rbac/save", {{"adminPin", kAdminPin}, {"users", users}, {"auditNote", " Front desk reset "}});
  EXPECT_EQ(saved["currentUser"]["id"], "usr-admin");
  EXPECT_EQ(Config(saved["token"])["currentUser"]["id"], "usr-admin");
  EXPECT_EQ(StoredDocument()["auditLog"][0]["event"], "Front desk reset");
  // No token was sent, so the entry is credited to the owner because of the PIN.
  EXPECT_EQ(StoredDocument()["auditLog"][0]["actor"], "Admin / Owner");
}

TEST_F(StaffRoutesTest, SignInFindsTheUsernameInAnyCaseAndRefusesUnknownAndSuspendedAccounts) {
  const std::string owner = TurnOnWithStaff();
  const TJson login = Post("/api/zevaro/rbac/login", {{"username", "  DESK.Amy "}, {"pin", "2222"}});
  EXPECT_EQ(login["ok"], true);
  // regex_match must cover the whole string: the prefix and exactly 24 upper-case hex digits, with
  // nothing after them.
  EXPECT_TRUE(std::regex_match(login["token"].get<std::string>(), std::regex("ZVRSESS-[0-9A-F]{24}")));
  EXPECT_EQ(login["user"]["id"], "usr-cashier");
  EXPECT_EQ(login["config"]["token"], login["token"]);
  EXPECT_EQ(StoredDocument()["auditLog"][0]["event"], "Signed in (cashier)");

  // An account can also be named by its id instead of its username.
  EXPECT_EQ(Post("/api/zevaro/rbac/login", {{"userId", "usr-cashier"}, {"pin", "2222"}})["ok"], true);
  EXPECT_EQ(Post("/api/zevaro/rbac/login", {{"username", "nobody"}, {"pin", "1"}}, 404)["error"],
            "User account not found.");

  TJson users = Config(owner)["users"];
  for (auto& user : users) {
    if (user["id"] == "usr-viewer") user["active"] = false;
  }
  Post("/api/zevaro/rbac/save", {{"token", owner}, {"users", users}});
  // The PIN is the right one for this account, so the 403 comes from the suspension and not from a
  // failed PIN check.
  EXPECT_EQ(Post("/api/zevaro/rbac/login", {{"username", "view.bob"}, {"pin", "3333"}}, 403)["error"],
            "This staff account is currently suspended. Contact your administrator.");
}

TEST_F(StaffRoutesTest, FivePinsWrongInARowLockTheAccountAndARightPinResetsTheCount) {
  TurnOnWithStaff();
  const TJson wrong = {{"username", "desk.amy"}, {"pin", "0000"}};
  // Four wrong, one right, four wrong makes eight failures. Without the reset, the first of the
  // second group would be the fifth and lock the account.
  for (int i = 0; i < 4; ++i) Post("/api/zevaro/rbac/login", wrong, 401);
  SignIn("desk.amy", "2222");
  for (int i = 0; i < 4; ++i) Post("/api/zevaro/rbac/login", wrong, 401);
  SignIn("desk.amy", "2222");  // four after a right one do not lock

  // The fifth wrong PIN still gets the ordinary 401; the lock shows only on the next request. The
  // sign-in above matters here, as it starts the count from zero.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Post("/api/zevaro/rbac/login", wrong, 401)["error"], "Incorrect PIN. Please try again.");
  }
  // Even the right PIN is refused while the lock lasts.
  const TJson locked = Post("/api/zevaro/rbac/login", {{"username", "desk.amy"}, {"pin", "2222"}}, 429);
  EXPECT_EQ(locked, (TJson{{"ok", false}, {"error", "Too many incorrect PIN attempts. Try again in a few minutes."}}));
  const TJson log = StoredDocument()["auditLog"];
  // The fifth failure writes two entries, the failed attempt and then the lock, so the lock is
  // newest. The refused 429 request adds none, or it would stand at index 0.
  EXPECT_EQ(log[0]["event"], "Account locked for 5 minutes after 5 incorrect PIN attempts");
  EXPECT_EQ(log[0]["actor"], "desk.amy");
  EXPECT_EQ(log[1]["event"], "Failed PIN sign-in attempt blocked");

  SignIn("view.bob", "3333");  // other accounts are not locked
}

TEST_F(StaffRoutesTest, WrongAdminPinsOnASaveCountTowardsTheOwnersLockout) {
  TurnOnWithStaff();
  const TJson wrong = {{"adminPin", "9999"}, {"enabled", false}};
  for (int i = 0; i < 5; ++i) Post("/api/zevaro/rbac/save", wrong, 403);
  const TJson locked = {{"ok", false}, {"error", "Too many incorrect PIN attempts. Try again in a few minutes."}};
  // The lock is shared both ways: wrong PINs on the save route block the right one there and on
  // the owner's own sign-in below.
  EXPECT_EQ(Post("/api/zevaro/rbac/save", {{"adminPin", kAdminPin}, {"enabled", false}}, 429), locked);
  EXPECT_EQ(Post("/api/zevaro/rbac/login", {{"username", "admin"}, {"pin", kAdminPin}}, 429), locked);
  // Neither the wrong PINs nor the blocked right one may have switched access off.
  EXPECT_EQ(StoredDocument()["enabled"], true);
  EXPECT_EQ(StoredDocument()["auditLog"][0]["actor"], "Admin / Owner");
}

TEST_F(StaffRoutesTest, TheAuditLogKeepsTheNewestHundredEntriesIncludingFailedPins) {
  const std::string owner = TurnOnWithStaff();
  // Five more than the log holds, so the oldest entries must drop out.
  for (int i = 0; i < 105; ++i) {
    Post("/api/zevaro/rbac/audit", {{"_zvrToken", owner}, {"token", owner}, {"event", "Opened till " + std::to_string(i)}});
  }
  Post("/api/zevaro/rbac/audit", {{"_zvrToken", owner}, {"token", owner}, {"event", "   "}});  // ignored
  Post("/api/zevaro/rbac/login", {{"username", "desk.amy"}, {"pin", "0000"}}, 401);

  const TJson log = Config(owner)["auditLog"];
  // An assertion, because the fixed indexes below need all hundred entries.
  ASSERT_EQ(log.size(), 100u);
  EXPECT_EQ(log[0]["event"], "Failed PIN sign-in attempt blocked");
  EXPECT_EQ(log[0]["actor"], "desk.amy");
  EXPECT_EQ(log[1]["event"], "Opened till 104");
  EXPECT_EQ(log[1]["actor"], "Admin / Owner");
  // The failed PIN is at 0 and "Opened till 104" at 1, so index k holds till 105 - k, and 99 holds
  // till 6. A logged blank event would shift them all by one.
  EXPECT_EQ(log[99]["event"], "Opened till 6");
}

TEST_F(StaffRoutesTest, WhileOnOnlyASignedInCallerSeesTheAuditLog) {
  const std::string owner = TurnOnWithStaff();
  const TJson unsigned_view = Config();
  // Without a token the log is an empty array rather than absent, and the current user is null.
  EXPECT_EQ(unsigned_view["auditLog"], TJson::array());
  EXPECT_EQ(unsigned_view["currentUser"], nullptr);
  EXPECT_EQ(unsigned_view["users"].size(), 5u) << "the sign-in screen lists the accounts";
  EXPECT_FALSE(Config(owner)["auditLog"].empty());
  // The session token is also accepted as a query parameter.
  const TCallReply by_token = Call("GET", "/api/zevaro/rbac/config?token=" + owner);
  EXPECT_EQ(by_token.Json()["currentUser"]["id"], "usr-admin");
}

TEST_F(StaffRoutesTest, TheStaffFileIsReadableByItsOwnerOnly) {
  TurnOnWithStaff();
  // Masking with perms::all leaves the permission bits, which must be exactly 0600: no access for
  // group or others.
  EXPECT_EQ(std::filesystem::status(AppDir() / "data" / "zevaro_rbac.json").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
