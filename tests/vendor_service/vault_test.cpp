/*
 * Exercises the backup vault over HTTP: upload, status, download and delete. Each request names
 * its caller by e-mail address, or by machine id when the address is empty, together with a proof,
 * and a backup is visible only when both match. Backups are files in the vault folder, so the
 * tests also inspect the disk to see that refused or deleted ones leave nothing there. Size limits
 * and quotas are lowered by the fixture to make them easy to reach.
 */
#include <fstream>
#include <sstream>

#include "vendor_service/vendor_fixture.h"

namespace {

const std::string kBase = "/api/suite/zevaro-gym-fit/cloud-backup/";
// 36 Base64 characters with one pad, so 36 / 4 * 3 - 1 = 26 bytes once decoded.
const std::string kEnvelope = "WlZSQktQMXxzYWx0fGl2fG1hY3xjaXBoZXI=";

Json Caller(const std::string& email, const std::string& machine, const std::string& proof) {
  Json body = Json{{"email", email}, {"machine_id", machine}};
  // An empty proof is left out of the body entirely, so tests passing "" check a missing field and
  // not an empty one.
  if (!proof.empty()) body["vault_proof"] = proof;
  return body;
}

Json Upload(const Json& caller, const std::string& base64, const std::string& filename = "club.zvrbkp") {
  Json body = caller;
  body["filename"] = filename;
  body["device_name"] = "Front desk";
  body["app_version"] = "1.2.0";
  body["backup_base64"] = base64;
  return body;
}

// Joins the bytes of all files below the folder, database included, so that one search can show
// whether a text was written anywhere. Files are opened in binary mode to keep their bytes
// unchanged.
std::string FolderBytes(const std::filesystem::path& folder) {
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    all += bytes.str();
  }
  return all;
}

class VaultTest : public VendorTest {
 protected:
  // Three separate limits: the size of one upload, the number of backups per identity and their
  // total bytes. Exceeding the first gives 413, the other two 429.
  void Configure(TVendorConfig& config) override {
    config.vault.upload_bytes = 4096;
    config.vault.backups_per_identity = 3;
    config.vault.bytes_per_identity = 200;
  }
};

TEST_F(VaultTest, ABackupGoesRoundTheVaultForItsOwnerOnly) {
  const Json owner = Caller("  Owner@Club.Example ", "MACHINE-A", "proof-of-owner");
  const Json uploaded = PostJson(kBase + "upload", Upload(owner, kEnvelope));
  ASSERT_TRUE(uploaded["ok"]);
  const std::string id = uploaded["id"];

  // The identity is the e-mail address, trimmed and lower-cased, whatever machine asks.
  const Json same_owner = Caller("owner@club.example", "MACHINE-B", "proof-of-owner");
  const Json status = PostJson(kBase + "status", same_owner);
  ASSERT_EQ(status["backups"].size(), 1u);
  const Json& listed = status["backups"][0];
  EXPECT_EQ(listed["id"], id);
  EXPECT_EQ(listed["filename"], "club.zvrbkp");
  EXPECT_EQ(listed["device_name"], "Front desk");
  EXPECT_EQ(listed["app_version"], "1.2.0");
  EXPECT_EQ(listed["size_bytes"], 26) << "the backup's own size, not its Base64 text's";
  EXPECT_EQ(listed["created_at"], "2027-01-15 08:00:00");

  Json download = same_owner;
  // Asks for the backup as Base64 inside a JSON reply, so that it can be compared with the text
  // that was uploaded.
  download["as_json"] = true;
  const Json fetched = PostJson(kBase + "download/" + id, download);
  EXPECT_EQ(fetched["id"], id);
  EXPECT_EQ(fetched["filename"], "club.zvrbkp");
  EXPECT_EQ(fetched["backup_base64"], kEnvelope);

  // Another identity, or the right identity with another proof, does not learn the id exists.
  for (const Json& stranger : {Caller("other@club.example", "MACHINE-A", "proof-of-owner"),
                               Caller("owner@club.example", "MACHINE-A", "another-proof"),
                               Caller("", "MACHINE-A", "proof-of-owner")}) {
    const Json refused = PostJson(kBase + "download/" + id, stranger, 404);
    // Looks for the beginning of the uploaded text, so a refusal that carried any leading part of
    // the backup would be caught.
    EXPECT_EQ(refused.dump().find("WlZSQk"), std::string::npos);
    PostJson(kBase + "delete/" + id, stranger, 404);
    // A stranger's status call succeeds with an empty list, so it does not tell a wrong proof from
    // an identity without backups.
    EXPECT_EQ(PostJson(kBase + "status", stranger)["backups"], Json::array());
  }

  // The proof is kept only as its digest.
  EXPECT_EQ(FolderBytes(DataDir()).find("proof-of-owner"), std::string::npos);

  // This delete also proves that the strangers' delete attempts above had no effect, since the
  // backup is still there to be removed.
  EXPECT_EQ(PostJson(kBase + "delete/" + id, same_owner)["deleted"], id);
  EXPECT_EQ(PostJson(kBase + "status", same_owner)["backups"], Json::array());
  PostJson(kBase + "download/" + id, download, 404);
  // Deleting must remove the file as well as the listing.
  EXPECT_TRUE(std::filesystem::is_empty(DataDir() / "vault"));
}

TEST_F(VaultTest, ListsNewestFirstAndKeysByMachineWithoutEmail) {
  const Json machine = Caller("", "MACHINE-ONLY", "proof");
  const std::string older = PostJson(kBase + "upload", Upload(machine, "QUFB", "one"))["id"];
  // Without this step both uploads would carry the same time, and newest first would have no
  // meaning.
  AdvanceClock(60);
  const std::string newer = PostJson(kBase + "upload", Upload(machine, "QkJC", "two"))["id"];
  const Json listed = PostJson(kBase + "status", machine)["backups"];
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["id"], newer);
  EXPECT_EQ(listed[1]["id"], older);
  EXPECT_EQ(listed[0]["created_at"], "2027-01-15 08:01:00");
}

TEST_F(VaultTest, QuotaPerIdentityCountsBackupsAndBytes) {
  const Json owner = Caller("quota@club.example", "M", "proof");
  for (int i = 0; i < 3; ++i) PostJson(kBase + "upload", Upload(owner, "QUFB"));
  // The fourth upload is only 3 bytes, bringing the total to 12 of 200, so it is the count of
  // three that refuses it.
  const Json refused = PostJson(kBase + "upload", Upload(owner, "QUFB"), 429);
  EXPECT_NE(refused["error"].get<std::string>().find("quota"), std::string::npos);
  // Other identities have their own quota.
  PostJson(kBase + "upload", Upload(Caller("else@club.example", "M", "proof"), "QUFB"));

  // Bytes: 200 of backups per identity, counted decoded (4 Base64 characters are 3 bytes).
  const Json bytes_owner = Caller("bytes@club.example", "M", "proof");
  PostJson(kBase + "upload", Upload(bytes_owner, std::string(216, 'A')));           // 162 bytes
  PostJson(kBase + "upload", Upload(bytes_owner, std::string(52, 'A') + "AA=="), 429);  // 40: 202
  // The refused upload must not count: 162 + 38 is exactly 200, which is still allowed. Had the 40
  // bytes been added, this one would fail too.
  PostJson(kBase + "upload", Upload(bytes_owner, std::string(48, 'A') + "AAA="));      // 38: 200
  EXPECT_EQ(PostJson(kBase + "status", bytes_owner)["backups"].size(), 2u);
  // Three files from the first owner, one from the second and two from the third make six. The
  // empty braces stand for the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataDir() / "vault"), {}), 6)
      << "a refused upload leaves no file behind";
}

TEST_F(VaultTest, BadInputIsRefusedWithTheEnvelope) {
  const Json owner = Caller("bad@club.example", "M", "proof");
  // 4100 characters decode to only 3075 bytes, so their 413 shows that the 4096 limit is not
  // measured on the decoded size. A missing proof is 401, a caller with neither address nor
  // machine is 400, and paths that try to leave the vault are 404 like any unknown id.
  const struct {
    std::string path;
    Json body;
    int status;
  } cases[] = {
      {kBase + "upload", Upload(owner, "not base64!"), 400},
      {kBase + "upload", Upload(owner, "QUJ"), 400},
      {kBase + "upload", Upload(owner, ""), 400},
      {kBase + "upload", Upload(owner, std::string(4100, 'A')), 413},
      {kBase + "upload", Upload(Caller("bad@club.example", "M", ""), "QUFB"), 401},
      {kBase + "upload", Upload(Caller("", "", "proof"), "QUFB"), 400},
      {kBase + "upload", Json{{"email", "bad@club.example"}, {"vault_proof", "p"}, {"backup_base64", 5}}, 400},
      {kBase + "status", Caller("bad@club.example", "M", ""), 401},
      {kBase + "download/../../vendor.sqlite", owner, 404},
      {kBase + "download/", owner, 404},
      {kBase + "delete/%2e%2e%2fvendor.sqlite", owner, 404},
  };
  for (const auto& c : cases) {
    const Json reply = PostJson(c.path, c.body, c.status);
    // The body is cut to 200 characters because one row would otherwise print thousands of them on
    // failure.
    EXPECT_FALSE(reply["ok"]) << c.path << " " << c.body.dump().substr(0, 200);
  }
  EXPECT_EQ(PostJson(kBase + "status", Caller("bad@club.example", "M", ""), 401)["error"], "Backup password required.");

  const httplib::Result malformed = Post(kBase + "upload", "{\"email\":");
  ASSERT_TRUE(malformed);
  EXPECT_EQ(malformed->status, 400);
  // Blanks are not valid JSON either, so 413 in place of 400 shows that the size is checked first.
  const httplib::Result oversized = Post(kBase + "upload", std::string(100 << 10, ' '));
  ASSERT_TRUE(oversized);
  EXPECT_EQ(oversized->status, 413);
  EXPECT_FALSE(BodyJson(oversized)["ok"]);
  EXPECT_EQ(PostJson(kBase + "status", owner)["backups"], Json::array());
  // The delete row aimed at this file, so it must still exist.
  EXPECT_TRUE(std::filesystem::exists(DataDir() / "vendor.sqlite"));
}

}  // namespace
