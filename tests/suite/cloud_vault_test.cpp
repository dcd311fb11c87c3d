// The remote backup vault over HTTP against the real server: what each vault call sends (path, body, identity
// and proof), how a run's upload is reported, and restores and deletes of vault copies, with the vault a
// fake on 127.0.0.1 reached through the vendor root's URL mapping (or ZEVARO_VAULT_BASE where a test says).
#include <optional>
#include <string>
#include <vector>

#include "backup_routes_fixture.h"
#include "common/text.h"
#include "fake_providers.h"
#include "fake_vault.h"
#include "suite/backup/backup_envelope.h"
#include "suite/backup/cloud_vault_identity.h"
#include "suite/services/sha256_hex.h"

namespace {

// Keeps the order in which the object yields its keys, so the comparisons below check the order of
// the fields sent as well as their names.
std::vector<std::string> Keys(const TJson& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Written out here rather than taken from the program, so that a changed label or order is caught.
std::string ExpectedProof(const std::string& vault_key, const std::string& password) {
  // Nothing is normalised here: callers pass the key already trimmed and in lower case, and the
  // password already trimmed. That way the tests state the normal form themselves instead of
  // copying it from the program.
  return Sha256Hex("zevaro-vault-proof|zevaro-gym-fit|" + vault_key + "|" + password);
}

// Routes what the fake providers receive into vault_, so a test can act through the server's own
// routes and then read what the vault was sent. Tests prepare the stored configuration, make a
// call with Vault or RunNow, and inspect VaultCalls; ListenAgain separates one case's calls from
// the next.
class CloudVaultTest : public BackupRoutesTest {
 protected:
  CloudVaultTest() {
    // The blanks are deliberate: the upload test expects the device name to arrive as
    // "FRONT-DESK-1".
    vault_environment_.Set("COMPUTERNAME", "  FRONT-DESK-1 ");
    // Cleared in the constructor, so a value in the tester's own environment does not steer the
    // calls, and a derived fixture's constructor can still set its own base afterwards, before
    // SetUp runs.
    vault_environment_.Set("ZEVARO_VAULT_BASE", std::nullopt);
  }

  void SetUp() override {
    BackupRoutesTest::SetUp();
    // The handler captures this fixture, while the providers object is a shared instance that
    // outlives it. TearDown therefore has to reset it before vault_ is destroyed, or a late
    // request would reach a dead object.
    TFakeProviders::Instance().Reset([this](const TReceivedRequest& request) { return vault_.Answer(request); });
  }
  void TearDown() override {
    BackupRoutesTest::TearDown();
    // Comes after the base class has torn down, so the vault can still answer during that step.
    TFakeProviders::Instance().Reset();
  }

  // Vault calls only: the server's own start-up cycle may ask the vendor service other things meanwhile.
  static std::vector<TReceivedRequest> VaultCalls() {
    std::vector<TReceivedRequest> calls;
    for (const TReceivedRequest& request : TFakeProviders::Instance().Received()) {
      // rfind with position 0 can match only at the start, so this is a prefix test and does not
      // search the rest of the target.
      if (request.target.rfind(TFakeVault::kPrefix, 0) == 0) calls.push_back(request);
    }
    return calls;
  }
  // Forgets the calls so far; the vault keeps its copies.
  void ListenAgain() {
    TFakeProviders::Instance().Reset([this](const TReceivedRequest& request) { return vault_.Answer(request); });
  }

  TCallReply Vault(const std::string& call, const TJson& body) {
    return Call("POST", "/api/zevaro/backup/cloud/" + call, body.dump());
  }
  // A configuration written by hand: a password in clear is read as it stands.
  void StoreConfig(const TJson& config) {
    // Removing the file first means that an empty configuration leaves no file at all, and nothing
    // from an earlier case survives.
    std::filesystem::remove(ConfigPath());
    if (!config.empty()) WriteFile(ConfigPath(), config.dump());
  }

  TFakeVault vault_;
  TEnvironmentOverride vault_environment_;
};

// One row of the request table: what is stored, what the screen posts, and what the vault must
// then receive. The email and password fields hold the expected, normalised values, not the typed
// ones.
struct TVaultRequestCase {
  const char* label;
  const char* stored;  // the backup configuration before the call ("" for none)
  const char* route;
  const char* body;
  const char* path;    // after the vault prefix
  std::vector<std::string> keys;
  const char* email;
  bool keyed_by_machine;  // the machine identity keys the vault, as there is no e-mail
  // Takes part only in the proof check, so it has no effect in rows whose keys leave out
  // vault_proof.
  const char* password;
};

TEST_F(CloudVaultTest, EachCallSendsItsPathIdentityAndProofAsTheVaultExpects) {
  // The shape for a call without a usable password: the proof is left out altogether rather than
  // sent empty.
  const std::vector<std::string> kIdentity = {"email", "machine_id"};
  const std::vector<std::string> kWithProof = {"email", "machine_id", "vault_proof"};
  const std::vector<std::string> kDownload = {"email", "machine_id", "vault_proof", "as_json"};
  // The JSON texts are kept in named strings because the rows below store bare pointers into them;
  // a pointer into a temporary dump() would dangle before the loop runs.
  const std::string stored_both = TJson{{"passphrase", kPassword}, {"cloudEmail", " Stored@Club.COM "}}.dump();
  const std::string stored_password = TJson{{"passphrase", kPassword}}.dump();
  const std::string typed = TJson{{"cloudEmail", " Owner@Club.COM "}, {"passphrase", kPassword}}.dump();
  // Given values win over stored ones, but a value that is not text counts as not given: with 7
  // and 1234 the stored password and the machine identity are used. The delete id " a/../b c?x=1 "
  // is trimmed, then "/" becomes %2F, the blank %20, "?" %3F and "=" %3D, so the id stays one path
  // segment and cannot alter the route.
  const TVaultRequestCase cases[] = {
      {"status, e-mail typed in capitals", "", "status", typed.c_str(), "status", kWithProof, "owner@club.com",
       false, kPassword},
      {"status, stored e-mail and password", stored_both.c_str(), "status", "{}", "status", kWithProof,
       "stored@club.com", false, kPassword},
      {"status, given values win over stored", stored_both.c_str(), "status",
       R"({"cloudEmail":"other@club.com","passphrase":" other-pass "})", "status", kWithProof, "other@club.com",
       false, "other-pass"},
      {"status, no e-mail anywhere", stored_password.c_str(), "status", "{}", "status", kWithProof, "", true,
       kPassword},
      {"status, short password and none stored", "", "status", R"({"cloudEmail":"owner@club.com","passphrase":"abc"})",
       "status", kIdentity, "owner@club.com", false, "abc"},
      {"status, not text", stored_password.c_str(), "status", R"({"cloudEmail":7,"passphrase":1234})", "status",
       kWithProof, "", true, kPassword},
      {"delete, id with a slash, dots and blanks", stored_password.c_str(), "delete",
       R"({"backupId":" a/../b c?x=1 "})", "delete/a%2F..%2Fb%20c%3Fx%3D1", kWithProof, "", true, kPassword},
      {"delete, short password", "", "delete", R"({"backupId":"vb-9","passphrase":"ab"})", "delete/vb-9", kIdentity,
       "", true, "ab"},
      {"restore asks for the copy itself", "", "restore",
       R"({"backupId":"vb-7","cloudEmail":"owner@club.com","passphrase":" front-desk-backup-9 "})", "download/vb-7",
       kDownload, "owner@club.com", false, kPassword},
  };
  for (const auto& c : cases) {
    // An empty stored text is not valid JSON to parse, so it is turned into an empty object, which
    // StoreConfig takes as "no configuration file".
    StoreConfig(c.stored[0] == '\0' ? TJson::object() : TJson::parse(c.stored));
    ListenAgain();
    const TCallReply reply = Vault(c.route, TJson::parse(c.body));
    const auto calls = VaultCalls();
    // Must be an ASSERT, since calls[0] is read from here on.
    ASSERT_EQ(calls.size(), 1u) << c.label << ": " << reply.body;
    EXPECT_EQ(calls[0].method, "POST") << c.label;
    EXPECT_EQ(calls[0].target, std::string(TFakeVault::kPrefix) + c.path) << c.label;
    EXPECT_EQ(calls[0].Header("Content-Type").value_or(""), "application/json") << c.label;
    EXPECT_EQ(calls[0].Header("Accept").value_or(""), "application/json") << c.label;
    const TJson sent = TJson::parse(calls[0].body);
    EXPECT_EQ(Keys(sent), c.keys) << c.label << ": " << calls[0].body;
    EXPECT_EQ(sent["email"], c.email) << c.label;
    EXPECT_EQ(sent["machine_id"], Manager().MachineId()) << c.label;
    if (sent.contains("vault_proof")) {
      // Without an e-mail the machine identity takes its place as the key. It is put in lower case
      // like an e-mail, although machine_id itself is sent as it stands.
      const std::string key = c.keyed_by_machine ? Manager().MachineId() : std::string(c.email);
      EXPECT_EQ(sent["vault_proof"], ExpectedProof(AsciiLower(key), c.password)) << c.label;
    }
    if (sent.contains("as_json")) {
      EXPECT_EQ(sent["as_json"], true) << c.label;
    }
  }
}

// Calls CloudVaultProof directly, without the server, to fix which differences in the input may
// change the proof. Both sides of the bargain matter: a proof that varied with typing would lock
// owners out of their copies, and one that ignored the account or password would prove nothing.
TEST_F(CloudVaultTest, TheProofIgnoresCapitalsAndBlanksButNotThePasswordOrTheAccount) {
  const std::string proof = CloudVaultProof(Manager(), "owner@club.com", kPassword);
  EXPECT_EQ(proof, ExpectedProof("owner@club.com", kPassword));
  // SHA-256 gives 32 bytes, written as 64 hexadecimal digits; the next check allows lower case
  // only.
  EXPECT_EQ(proof.size(), 64u);
  EXPECT_EQ(proof.find_first_not_of("0123456789abcdef"), std::string::npos) << proof;
  // Capitals are varied in the e-mail only; the password differs just by the blanks around it.
  EXPECT_EQ(CloudVaultProof(Manager(), " Owner@Club.COM ", std::string(" ") + kPassword + " "), proof);
  EXPECT_NE(CloudVaultProof(Manager(), "owner@club.com", "another-password"), proof);
  EXPECT_NE(CloudVaultProof(Manager(), "front@club.com", kPassword), proof);
  // "zevaro-vault-proof" has 18 characters, and the bar after it makes 19.
  EXPECT_EQ(std::string(kVaultProofLabel).size(), 19u);
}

TEST_F(CloudVaultTest, ARunUploadsTheFileItWroteWhenTheSettingsOrTheRequestAskAndRecordsWhen) {
  // This run also has to leave its password in the configuration: the next run sends none, yet its
  // proof is expected to be built from kPassword.
  ASSERT_EQ(RunNow({{"passphrase", kPassword}}).status, 200);
  EXPECT_TRUE(VaultCalls().empty()) << "no upload unless asked for";

  ASSERT_EQ(Call("POST", "/api/zevaro/backup/config",
                 TJson{{"remoteCloudEnabled", true}, {"cloudEmail", " Owner@Club.com "}}.dump())
                .status,
            200);
  // Moves on a minute so that the second run has a time of its own; BackupNameNow() and Now()
  // below are read at that same clock value.
  MoveClockTo(kStart + 60);
  const TCallReply run = RunNow(TJson::object());
  ASSERT_EQ(run.status, 200) << run.body;
  const TJson reply = run.Json();
  const std::string name = BackupNameNow();
  EXPECT_EQ(reply["cloudSaved"], true);
  EXPECT_EQ(reply["cloudError"], "");
  EXPECT_EQ(reply["status"], "ok");
  EXPECT_EQ(reply["message"], "Backup saved safely to Device & Remote Cloud (" + name + ").");
  // The time of the last upload is stored as local time text, and it is checked only after a run
  // whose upload succeeded.
  EXPECT_EQ(StoredConfig()["lastCloudBackupAt"], LocalTimeText(Now()));

  const auto calls = VaultCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, std::string(TFakeVault::kPrefix) + "upload");
  const TJson sent = TJson::parse(calls[0].body);
  // The upload carries the usual identity and proof first, then the fields that describe the copy,
  // then the copy itself.
  EXPECT_EQ(Keys(sent), (std::vector<std::string>{"email", "machine_id", "vault_proof", "filename", "device_name",
                                                  "app_version", "backup_base64"}));
  EXPECT_EQ(sent["email"], "owner@club.com");
  EXPECT_EQ(sent["vault_proof"], ExpectedProof("owner@club.com", kPassword));
  EXPECT_EQ(sent["filename"], name);
  EXPECT_EQ(sent["device_name"], "FRONT-DESK-1");
  EXPECT_EQ(sent["app_version"], "1.2.0");
  std::string uploaded;
  ASSERT_TRUE(DecodeBase64Text(sent["backup_base64"].get<std::string>(), uploaded));
  // Compares with the bytes on disk, so the upload must be the very file the run wrote and not a
  // second encryption of the same data.
  EXPECT_EQ(uploaded, FileBytes(DeviceFolder() / name)) << "the vault gets the encrypted file, nothing else";

  // The request's flag uploads too, with the e-mail it brings.
  ASSERT_EQ(Call("POST", "/api/zevaro/backup/config", TJson{{"remoteCloudEnabled", false}}.dump()).status, 200);
  MoveClockTo(kStart + 120);
  ListenAgain();
  const TJson forced = RunNow({{"uploadToCloud", true}, {"cloudEmail", "Desk@Club.com"}}).Json();
  EXPECT_EQ(forced["cloudSaved"], true) << forced.dump();
  ASSERT_EQ(VaultCalls().size(), 1u);
  EXPECT_EQ(TJson::parse(VaultCalls()[0].body)["email"], "desk@club.com");
}

// The status and body are the vault's answer to the upload; the note is the reason expected in
// cloudError and again at the end of the run's message.
struct TUploadNoteCase {
  const char* label;
  int status;
  const char* body;
  const char* note;
};

TEST_F(CloudVaultTest, AnUploadTheVaultDidNotTakeIsAWarningWithItsReasonAndTheDeviceCopyStays) {
  // An upload counts as taken only when the status is a success and "ok" is the boolean true, so
  // 503 with ok true fails and so does 200 with ok as text. The vault's own error text is used,
  // trimmed, when there is one; otherwise the note names the status code, even if that is 200.
  const TUploadNoteCase cases[] = {
      {"refused without a reason", 200, R"({"ok":false})", "Remote Cloud upload did not complete (code 200)."},
      {"refused with a reason", 413, R"({"ok":false,"error":"  Backup is over the vault's size limit. "})",
       "Backup is over the vault's size limit."},
      {"ok as text is not ok", 200, R"({"ok":"true"})", "Remote Cloud upload did not complete (code 200)."},
      {"an error status saying ok", 503, R"({"ok":true})", "Remote Cloud upload did not complete (code 503)."},
      {"a proxy's page", 502, "<html>Bad gateway</html>", "Remote Cloud upload did not complete (code 502)."},
      {"not an object", 200, "[true]", "Remote Cloud upload did not complete (code 200)."},
  };
  std::int64_t second = kStart;
  for (const auto& c : cases) {
    vault_.AnswerEveryCallWith(TCannedReply{c.status, c.body});
    // Increments before use, so the six cases run at kStart + 1 to kStart + 6, and the name
    // checked below belongs to the run just made.
    MoveClockTo(++second);
    const TCallReply run = RunNow({{"passphrase", kPassword}, {"uploadToCloud", true}});
    // The run itself still answers 200, because the copy on the device was made; the failed upload
    // shows only in the fields of the reply.
    ASSERT_EQ(run.status, 200) << c.label << ": " << run.body;
    const TJson reply = run.Json();
    EXPECT_EQ(reply["cloudSaved"], false) << c.label;
    EXPECT_EQ(reply["cloudError"], c.note) << c.label;
    EXPECT_EQ(reply["status"], "warning") << c.label;
    EXPECT_EQ(reply["message"], "Backup saved safely on this device (" + BackupNameNow() +
                                    "). Remote Cloud note: " + c.note)
        << c.label;
    EXPECT_TRUE(std::filesystem::is_regular_file(DeviceFolder() / BackupNameNow())) << c.label;
    const TJson stored = StoredConfig();
    // Stays empty through the whole loop, as no case here completes an upload; a failed one must
    // not be recorded as the last cloud backup.
    EXPECT_EQ(stored["lastCloudBackupAt"], "") << c.label;
    EXPECT_EQ(stored["lastBackupStatus"], "warning") << c.label;
  }
}

TEST_F(CloudVaultTest, ListAndDeleteAnswersReachTheScreenAsTheVaultSentThem) {
  StoreConfig({{"passphrase", kPassword}});
  // The two blanks after the first comma are deliberate. Parsing the reply and writing it out
  // again would lose them, so the exact comparison below shows that the text is passed on
  // untouched.
  const std::string listing = R"({"ok":true,  "backups":[{"id":"vb-3","filename":"x.zvrbkp","size_bytes":12}]})";
  // Error statuses are passed on as well: 401, 404 and 429 reach the screen with the vault's own
  // wording and are not replaced by a general error.
  struct {
    const char* route;
    int status;
    std::string body;
  } const cases[] = {
      {"status", 401, R"({"ok":false,"error":"Backup password required."})"},
      {"status", 200, listing},
      {"status", 429, R"({"ok":false,"error":"Too many tries."})"},
      {"delete", 404, R"({"ok":false,"error":"Backup not found."})"},
      {"delete", 200, R"({"ok":true,"deleted":"vb-3"})"},
  };
  for (const auto& c : cases) {
    vault_.AnswerEveryCallWith(TCannedReply{c.status, c.body});
    // One body serves both routes; it is delete that needs the id, to form its path.
    const TCallReply reply = Vault(c.route, {{"backupId", "vb-3"}});
    EXPECT_EQ(reply.status, c.status) << c.route << " " << c.body;
    EXPECT_EQ(reply.body, c.body) << c.route;
    EXPECT_EQ(reply.content_type.rfind("application/json", 0), 0u) << reply.content_type;
  }

  // A page that is no JSON object cannot be shown as the vault's answer; the screen gets a readable error.
  for (const char* route : {"status", "delete"}) {
    vault_.AnswerEveryCallWith(TCannedReply{200, "<html>Sign in to the hotel Wi-Fi</html>"});
    const TCallReply reply = Vault(route, {{"backupId", "vb-3"}});
    // The page came with status 200, yet the screen gets 502, so a sign-in page cannot pass for a
    // successful answer.
    EXPECT_EQ(reply.status, 502) << route;
    EXPECT_EQ(reply.Json(), (TJson{{"ok", false}, {"error", "Could not read the Remote Cloud reply."}})) << route;
  }

  // The id is trimmed before it is checked, so blanks count as missing. The vault is still set to
  // answer with the page, so 422 instead of 502 shows that the id is checked first.
  const TCallReply no_id = Vault("delete", {{"backupId", "   "}});
  EXPECT_EQ(no_id.status, 422);
  EXPECT_EQ(no_id.Json(), (TJson{{"ok", false}, {"error", "Missing backup ID."}}));
}

// Walks one copy through its whole life using the fake vault's own storage instead of canned
// answers: upload, list, restore, delete, and an empty list at the end.
TEST_F(CloudVaultTest, ACopyRunNowUploadedRestoresADeletedMemberAndCanThenBeDeleted) {
  const int plan = AddPlan();
  const int amina = Register("Amina Otieno", plan);
  Register("Brian Kiprop", plan);
  ASSERT_EQ(RunNow({{"passphrase", kPassword}, {"uploadToCloud", true}, {"cloudEmail", "owner@club.com"}})
                .Json()["cloudSaved"],
            true);
  // Changes the data in both directions after the backup. A restore that replaces everything
  // brings Amina back and drops Late Joiner, whereas one that merged would keep both.
  DeleteMember(amina);
  Register("Late Joiner", plan);
  // Without this check, finding the name after the restore would prove nothing.
  ASSERT_EQ(MemberList().find("Amina Otieno"), std::string::npos);

  const TCallReply status = Vault("status", TJson::object());
  ASSERT_EQ(status.status, 200) << status.body;
  const TJson backups = status.Json()["backups"];
  ASSERT_EQ(backups.size(), 1u) << status.body;
  EXPECT_EQ(backups[0]["filename"], BackupNameNow());
  EXPECT_EQ(backups[0]["device_name"], "FRONT-DESK-1");
  // Taken from the listing, as the screen would do, so the id shown by status must be the one that
  // restore and delete accept.
  const std::string id = backups[0]["id"];

  // No password given: the stored one unlocks the copy.
  const TCallReply restored = Vault("restore", {{"backupId", id}});
  ASSERT_EQ(restored.status, 200) << restored.body;
  const TJson reply = restored.Json();
  EXPECT_EQ(reply["ok"], true);
  // The time in the message is compared with the reply's own backupCreatedAt, so the two cannot
  // drift apart.
  EXPECT_EQ(reply["message"], "Backup (" + reply["backupCreatedAt"].get<std::string>() + ") restored safely!");
  const std::string members = MemberList();
  EXPECT_NE(members.find("Amina Otieno"), std::string::npos) << members;
  EXPECT_EQ(members.find("Late Joiner"), std::string::npos);
  // The restore must leave its notice at the front of the list, in the data as it stands after the
  // restore.
  EXPECT_EQ(Notifications().front().value("kind", ""), "restore");

  const TCallReply deleted = Vault("delete", {{"backupId", id}});
  EXPECT_EQ(deleted.status, 200) << deleted.body;
  EXPECT_EQ(deleted.Json(), (TJson{{"ok", true}, {"deleted", id}}));
  EXPECT_TRUE(vault_.Copies().empty());
  EXPECT_EQ(Vault("status", TJson::object()).Json()["backups"], TJson::array());
}

// The status and body are what the screen must receive; the body is compared as exact text, so the
// order of its keys counts too.
struct TRestoreFailureCase {
  const char* label;
  const char* request;
  std::optional<TCannedReply> vault;  // nothing: the vault must not be asked
  int status;
  std::string body;
};

TEST_F(CloudVaultTest, ARestoreThatCannotGetOrOpenItsCopyChangesNothingAndSaysWhy) {
  const int plan = AddPlan();
  Register("Amina Otieno", plan);
  // A copy made with another password, as the vault would hand it back.
  const TJson other = RunNow({{"passphrase", "another-password"}, {"downloadBase64", true}}).Json();
  // The run above was given another password, so the configuration is emptied to keep any stored
  // password out of the cases; the short password row relies on there being none to fall back on.
  StoreConfig(TJson::object());
  const std::string other_copy = TJson{{"ok", true}, {"backup_base64", other["dataBase64"]}}.dump();
  // Builds the server's own error replies with "ok" before "error", matching the exact text
  // comparison below.
  const auto error = [](const std::string& message) { return TJson{{"ok", false}, {"error", message}}.dump(); };
  const std::string with_id = TJson{{"backupId", "vb-1"}, {"passphrase", kPassword}}.dump();
  // 24 << 20 is 25,165,824 bytes, or 24 MiB. The size_t keeps the shift in the type the string
  // constructor takes.
  const std::string huge(std::size_t{24} << 20, 'x');

  // The rows follow a restore step by step. A missing id or password stops it with 422 before the
  // vault is asked; an error from the vault keeps its status and text; a 200 that is not a JSON
  // object gives 502; an object with a missing or blank copy gives 404; and a copy that cannot be
  // opened gives 403.
  const TRestoreFailureCase cases[] = {
      {"no id", R"({"passphrase":"front-desk-backup-9"})", std::nullopt, 422,
       error("Select a Remote Cloud backup to restore.")},
      {"blank id", R"({"backupId":"  ","passphrase":"front-desk-backup-9"})", std::nullopt, 422,
       error("Select a Remote Cloud backup to restore.")},
      {"short password, none stored", R"({"backupId":"vb-1","passphrase":"abc"})", std::nullopt, 422,
       error("Enter your Backup Password (at least 4 characters) to unlock and restore this cloud backup.")},
      {"another password", with_id.c_str(), TCannedReply{200, other_copy}, 403,
       error("Incorrect backup password or damaged backup file.")},
      {"unknown id", with_id.c_str(), TCannedReply{404, R"({"ok":false,"error":"Backup not found."})"}, 404,
       R"({"ok":false,"error":"Backup not found."})"},
      {"vault failure", with_id.c_str(), TCannedReply{500, R"({"ok":false,"error":"Vault storage offline."})"}, 500,
       R"({"ok":false,"error":"Vault storage offline."})"},
      {"garbage", with_id.c_str(), TCannedReply{200, "this is not json"}, 502,
       error("Could not read Remote Cloud backup.")},
      {"not an object", with_id.c_str(), TCannedReply{200, R"(["backup_base64"])"}, 502,
       error("Could not read Remote Cloud backup.")},
      {"a huge reply", with_id.c_str(), TCannedReply{200, huge}, 502, error("Could not read Remote Cloud backup.")},
      {"blank copy", with_id.c_str(), TCannedReply{200, R"({"ok":true,"backup_base64":"  "})"}, 404,
       error("Remote Cloud backup copy was empty.")},
      {"no copy", with_id.c_str(), TCannedReply{200, R"({"ok":true})"}, 404, error("Remote Cloud backup copy was empty.")},
      {"copy that is no backup", with_id.c_str(), TCannedReply{200, R"({"ok":true,"backup_base64":"QUJDRA=="})"}, 403,
       error(kBackupNotValidMessage)},
  };
  // Taken once, after the set-up has finished, and compared after each case, so a change made by
  // one row cannot be hidden by the next.
  const std::string before = Digest();
  const auto notices = Notifications().size();
  for (const auto& c : cases) {
    // Clears the calls of the previous row, so the count below belongs to this one.
    ListenAgain();
    vault_.AnswerEveryCallWith(c.vault);
    const TCallReply reply = Vault("restore", TJson::parse(c.request));
    // Only the first 200 characters go into the failure text, so a very long reply does not flood
    // the log.
    EXPECT_EQ(reply.status, c.status) << c.label << ": " << reply.body.substr(0, 200);
    EXPECT_EQ(reply.body, c.body) << c.label;
    // One call when a vault answer is given and none otherwise: a request that is refused early
    // must not reach the vault, and a failed one is not tried again.
    EXPECT_EQ(VaultCalls().size(), c.vault ? 1u : 0u) << c.label;
    EXPECT_EQ(Digest(), before) << c.label;
    EXPECT_EQ(Notifications().size(), notices) << c.label;
  }
}

// The vault somewhere else: a closed port, a port that never answers, or a club's own service.
class VaultElsewhereTest : public CloudVaultTest {
 protected:
  // Meant for the constructors of derived fixtures: they run after CloudVaultTest has cleared the
  // variable and before SetUp.
  void PointVaultAt(const std::string& base) { vault_environment_.Set("ZEVARO_VAULT_BASE", base); }
};

class UnreachableVaultTest : public VaultElsewhereTest {
 protected:
  // Nothing listens on this port, so this covers a connection that fails, as opposed to one that
  // opens and then gives no answer.
  UnreachableVaultTest() { PointVaultAt("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort())); }
};

TEST_F(UnreachableVaultTest, EveryCallSaysTheVaultCouldNotBeReachedAndLocalDataStays) {
  const int plan = AddPlan();
  Register("Amina Otieno", plan);
  const TJson run = RunNow({{"passphrase", kPassword}, {"uploadToCloud", true}}).Json();
  const std::string unreachable =
      "Could not connect to Remote Cloud right now. Your backup is still saved safely on this device.";
  EXPECT_EQ(run["cloudSaved"], false);
  EXPECT_EQ(run["cloudError"], unreachable);
  EXPECT_EQ(run["status"], "warning");
  EXPECT_TRUE(std::filesystem::is_regular_file(DeviceFolder() / BackupNameNow()));

  // Taken after the run, so it covers just the three calls below and not what the run itself
  // recorded.
  const std::string before = Digest();
  // Each route words the failure for what the user was doing, but all three answer 503, which
  // keeps an unreachable vault apart from the 502 for an unreadable reply.
  const struct {
    const char* route;
    const char* error;
  } cases[] = {
      {"status", "Could not connect to Remote Cloud right now. Check your internet connection."},
      {"restore", "Could not download backup from Remote Cloud. Check your internet connection."},
      {"delete", "Could not connect to Remote Cloud right now."},
  };
  for (const auto& c : cases) {
    const TCallReply reply = Vault(c.route, {{"backupId", "vb-1"}});
    EXPECT_EQ(reply.status, 503) << c.route;
    EXPECT_EQ(reply.Json(), (TJson{{"ok", false}, {"error", c.error}})) << c.route;
  }
  EXPECT_EQ(Digest(), before);
  EXPECT_TRUE(VaultCalls().empty()) << "the vendor's own root is not used once ZEVARO_VAULT_BASE is set";
}

// Listening but never answering: the call ends at the outbound time limit like any failed transfer.
struct TSilentVault {
  TSilentHttpPort port;
};
// TSilentVault comes first among the bases, so the port is built before the test fixture and
// destroyed after it. As a plain member of this class it would close while the base fixtures were
// still being destroyed.
class SilentVaultTest : private TSilentVault, public VaultElsewhereTest {
 protected:
  SilentVaultTest() { PointVaultAt(port.Url()); }
};

TEST_F(SilentVaultTest, AVaultThatNeverAnswersEndsAsUnreachable) {
  // Without a stored password the restore would stop at 422 and never contact the vault.
  StoreConfig({{"passphrase", kPassword}});
  const TCallReply reply = Vault("restore", {{"backupId", "vb-1"}});
  EXPECT_EQ(reply.status, 503);
  EXPECT_EQ(reply.Json()["error"], "Could not download backup from Remote Cloud. Check your internet connection.");
}

// Answering, but never finishing the answer: cut off at the same limit.
struct TEndlessVault {
  TEndlessHttpReply reply;
};
// Uses the same order of bases as SilentVaultTest, so the endless reply outlives the fixture that
// reads from it.
class EndlessVaultTest : private TEndlessVault, public VaultElsewhereTest {
 protected:
  EndlessVaultTest() { PointVaultAt(reply.Url()); }
};

TEST_F(EndlessVaultTest, AnAnswerThatNeverEndsIsCutOffAndTheListSaysSo) {
  StoreConfig({{"passphrase", kPassword}});
  const TCallReply reply = Vault("status", TJson::object());
  // Part of an answer does arrive here, but a transfer that is cut off counts as unreachable and
  // gives 503; it is not treated as a reply that could not be read.
  EXPECT_EQ(reply.status, 503);
  EXPECT_EQ(reply.Json()["error"], "Could not connect to Remote Cloud right now. Check your internet connection.");
}

// A club hosting the vendor service itself.
struct TOwnVault {
  // Gives the same empty list whatever is asked, so the path is not checked by the answer; the
  // test has to look at the received target.
  TFakeHttpServer server{[](const TReceivedRequest&) { return TCannedReply{200, R"({"ok":true,"backups":[]})"}; }};
};
class SelfHostedVaultTest : private TOwnVault, public VaultElsewhereTest {
 protected:
  // The blanks and the closing slash are deliberate: the base must be trimmed and joined without
  // doubling the slash, as the exact target in the test shows.
  SelfHostedVaultTest() { PointVaultAt("  " + server.Url("/") + " "); }
  std::vector<TReceivedRequest> OwnCalls() const { return server.Received(); }
};

TEST_F(SelfHostedVaultTest, ZevaroVaultBaseMovesEveryVaultCallToTheClubsOwnService) {
  StoreConfig({{"passphrase", kPassword}});
  EXPECT_EQ(Vault("status", TJson::object()).body, R"({"ok":true,"backups":[]})");
  const auto calls = OwnCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The part of the path from /api/suite onwards is appended to the base, so a club's own service
  // has to offer the same routes under its root.
  EXPECT_EQ(calls[0].target, "/api/suite/zevaro-gym-fit/cloud-backup/status");
  EXPECT_TRUE(VaultCalls().empty());
}

}  // namespace
