/*
 * Runs the vendor service over a small tree of release files and checks what it announces and what
 * it lets a client fetch. The fixture writes the files as version, platform and file name, and
 * each test then asks over HTTP. Expected digests are computed from the same short texts that were
 * written, so a wrong file shows up as a wrong digest.
 */
#include <fstream>

#include "vendor_service/core/vendor_crypto.h"
#include "vendor_service/vendor_fixture.h"

namespace {

const std::string kManifest = "/api/suite/zevaro-gym-fit/update-manifest";
const std::string kDownloads = "/api/suite/zevaro-gym-fit/releases/";

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class ReleasesTest : public VendorTest {
 protected:
  // The trailing slash is deliberate input: the URLs expected below have a single slash between
  // "vendor" and "api".
  void Configure(TVendorConfig& config) override { config.public_url = "https://updates.example.test/vendor/"; }

  void SetUp() override {
    VendorTest::SetUp();
    // The pair 1.9.0 and 1.10.0 tells numeric order from text order, in which "1.9.0" would come
    // out as the newer.
    WriteFile(ReleasesDir() / "1.9.0" / "linux-x64" / "zevaro-fit", "program 1.9.0");
    WriteFile(ReleasesDir() / "1.10.0" / "linux-x64" / "zevaro-fit", "program 1.10.0");
    WriteFile(ReleasesDir() / "1.10.0" / "linux-x64" / "zevaro-shell.js", "shell 1.10.0");
    WriteFile(ReleasesDir() / "1.10.0" / "notes.txt", "Faster check-in.\n");
    WriteFile(ReleasesDir() / "1.10.0" / "win64" / "zevaro-fit.exe", "windows 1.10.0");
    // Newer, but not for linux-x64; and a folder that is not a version.
    WriteFile(ReleasesDir() / "2.0.0" / "win64" / "zevaro-fit.exe", "windows 2.0.0");
    WriteFile(ReleasesDir() / "latest" / "linux-x64" / "zevaro-fit", "not a release");
    WriteFile(DataDir().parent_path() / "secret.txt", "outside the releases folder");
  }

  Json Manifest(const std::string& platform, int status = 200) {
    const httplib::Result reply = Get(kManifest + "?os=" + platform + "&current=1.2.0");
    EXPECT_TRUE(reply);
    // Fatal assertions need a void function, so this helper notes the failure and returns an empty
    // object rather than reading a missing reply.
    if (!reply) return Json::object();
    EXPECT_EQ(reply->status, status) << reply->body;
    return BodyJson(reply);
  }
};

TEST_F(ReleasesTest, ManifestNamesTheNewestReleaseForThePlatform) {
  const Json linux = Manifest("linux-x64");
  EXPECT_EQ(linux["latest_version"], "1.10.0");
  EXPECT_EQ(linux["release_notes"], "Faster check-in.");
  EXPECT_EQ(linux["binary_update_url"],
            "https://updates.example.test/vendor/api/suite/zevaro-gym-fit/releases/1.10.0/linux-x64/zevaro-fit");
  EXPECT_EQ(linux["binary_sha256"], Sha256Hex("program 1.10.0"));
  EXPECT_EQ(linux["live_shell_url"],
            "https://updates.example.test/vendor/api/suite/zevaro-gym-fit/releases/1.10.0/linux-x64/zevaro-shell.js");
  EXPECT_EQ(linux["live_shell_sha256"], Sha256Hex("shell 1.10.0"));

  const Json windows = Manifest("win64");
  EXPECT_EQ(windows["latest_version"], "2.0.0");
  EXPECT_EQ(windows["binary_sha256"], Sha256Hex("windows 2.0.0"));
  // Release 2.0.0 has no shell file for win64, and the manifest says so with empty strings rather
  // than leaving the fields out.
  EXPECT_EQ(windows["live_shell_url"], "");
  EXPECT_EQ(windows["live_shell_sha256"], "");

  // The value goes into the query as written, so "%2f" reaches the service encoded and can turn
  // into a slash only when decoded there.
  for (const char* unknown : {"macos-arm64", "", "..", "linux-x64%2f..%2f.."}) {
    EXPECT_FALSE(Manifest(unknown, 404)["ok"]) << unknown;
  }
}

TEST_F(ReleasesTest, ADigestFollowsAReplacedFile) {
  // This first request gives the service the chance to remember a digest, so the second one shows
  // that a remembered value does not outlive the file's old content.
  EXPECT_EQ(Manifest("linux-x64")["binary_sha256"], Sha256Hex("program 1.10.0"));
  WriteFile(ReleasesDir() / "1.10.0" / "linux-x64" / "zevaro-fit", "program 1.10.0, rebuilt");
  EXPECT_EQ(Manifest("linux-x64")["binary_sha256"], Sha256Hex("program 1.10.0, rebuilt"));
}

TEST_F(ReleasesTest, DownloadsServeTheReleaseFilesOnly) {
  const httplib::Result program = Get(kDownloads + "1.10.0/linux-x64/zevaro-fit");
  ASSERT_TRUE(program);
  EXPECT_EQ(program->status, 200);
  EXPECT_EQ(program->body, "program 1.10.0");
  EXPECT_EQ(Sha256Hex(program->body), Manifest("linux-x64")["binary_sha256"]);

  // The link sits inside a valid release folder but points outside it, so checking the text of the
  // path alone would not catch it.
  std::filesystem::create_symlink(DataDir().parent_path() / "secret.txt",
                                  ReleasesDir() / "1.10.0" / "linux-x64" / "linked.txt");
  // The list mixes plain and encoded parent steps, the link, a folder, a hidden name, an empty and
  // an absolute path, a doubled slash and surplus parts. Each must give the same 404 with a JSON
  // body.
  for (const char* escape :
       {"../secret.txt", "1.10.0/../../secret.txt", "..%2fsecret.txt", "1.10.0/%2e%2e/%2e%2e/secret.txt",
        "1.10.0/linux-x64/linked.txt", "1.10.0/linux-x64", "1.10.0/linux-x64/.hidden", "", "/etc/passwd",
        "1.10.0//linux-x64/zevaro-fit", "1.10.0/linux-x64/zevaro-fit/x/y"}) {
    const httplib::Result reply = Get(kDownloads + escape);
    ASSERT_TRUE(reply) << escape;
    EXPECT_EQ(reply->status, 404) << escape;
    EXPECT_EQ(reply->body.find("outside the releases folder"), std::string::npos) << escape;
    EXPECT_FALSE(BodyJson(reply)["ok"]) << escape;
  }
}

}  // namespace
