// The vendor sync cycle against a fake vendor on 127.0.0.1: the update check's outcomes, the files it leaves,
// the interface shell refresh, one cycle at a time, and when the team sync step runs. Each test calls the
// cycle itself; nothing waits for a timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "fake_notifier.h"
#include "fake_vendor.h"
#include "suite/services/background_steps.h"
#include "suite/services/integrations.h"
#include "suite/services/json_data_file.h"
#include "suite/services/sha256_hex.h"
#include "suite/services/zevaro_manager.h"
#include "support/environment_override.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The fake vendor compares the whole request target, query included, so these tests expect the
// manager to report itself as linux-x64 at version 1.2.0; any other query would get the 404
// answer.
constexpr const char* kManifestTarget = "/api/suite/zevaro-gym-fit/update-manifest?os=linux-x64&current=1.2.0";
constexpr const char* kBinaryTarget = "/api/suite/zevaro-gym-fit/releases/1.3.0/zevaro-fit";
constexpr const char* kShellTarget = "/api/suite/zevaro-gym-fit/releases/1.3.0/zevaro-shell.js";
const std::string kBinary = "#!/bin/sh\necho new version\n";
const std::string kShell = "console.log('shell v2');\n";

// Binary mode keeps the bytes as stored, so the result can be compared exactly. A file that cannot
// be opened gives an empty string rather than an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each test gets a fresh manager on its own folder, but the fake vendor is one shared instance, so
// a test sets its answers before it runs a cycle against it. Cycles run on real files and real
// loopback requests; the helpers then read back the requested targets, the status and the files
// left behind.
class UpdateCycleTest : public ::testing::Test {
 protected:
  // Answers the manifest with the object, and the release files with their bytes.
  void ServeManifest(const TJson& manifest) {
    // The text is captured by value because the vendor calls the handler after this function has
    // returned, when the manifest reference may no longer be valid.
    const std::string text = manifest.dump();
    TFakeVendor::Instance().Reset([text](const TReceivedRequest& request) {
      if (request.target == kManifestTarget) return TCannedReply{200, text};
      if (request.target == kBinaryTarget) return TCannedReply{200, kBinary};
      if (request.target == kShellTarget) return TCannedReply{200, kShell};
      return TCannedReply{404, R"({"ok":false})"};
    });
  }
  // The digest is computed from the bytes that ServeManifest hands out, so this manifest verifies
  // as it stands. Tests that need a refusal spoil one field of it.
  static TJson NewerRelease() {
    return TJson{{"latest_version", "1.3.0"},
                 {"release_notes", "Faster check-in."},
                 {"binary_update_url", std::string(kFakeVendorRoot) + kBinaryTarget},
                 {"binary_sha256", Sha256Hex(kBinary)}};
  }
  std::vector<std::string> Targets() const { return TFakeVendor::Instance().Targets(); }
  std::string Status() {
    // Guards the field against a cycle on another thread. The returned copy is made before the
    // lock is released.
    const std::lock_guard<std::recursive_mutex> hold(manager_.Lock());
    return manager_.UpdateStatus;
  }
  std::string PendingScript() {
    const std::lock_guard<std::recursive_mutex> hold(manager_.Lock());
    return manager_.PendingUpdateScript;
  }
  // Files in the updates folder other than request scratch files.
  std::vector<std::string> UpdateFiles() const {
    std::vector<std::string> names;
    // directory_iterator throws when the folder does not exist, so the updates folder has to be
    // there even after a cycle that downloaded nothing.
    for (const auto& entry : fs::directory_iterator(manager_.UpdatesFolder())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the list stable.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path ShellPath() const { return manager_.UiFolder() / "zevaro-shell.js"; }

  TFakeNotifier notifier_;
  TTempDir dir_;
  // Declared after dir_ because its constructor needs the folder's path; members are destroyed in
  // reverse, so the manager is gone before dir_ is.
  TZevaroManager manager_{"zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(), 19027};
};

TEST_F(UpdateCycleTest, TheCurrentVersionIsUpToDateAndNothingIsDownloaded) {
  // The download address and digest are both valid, which leaves the equal version, 1.2.0 against
  // 1.2.0, as the reason for not fetching.
  ServeManifest({{"latest_version", "1.2.0"}, {"binary_update_url", std::string(kFakeVendorRoot) + kBinaryTarget},
                 {"binary_sha256", Sha256Hex(kBinary)}});
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(Status(), "up_to_date");
  EXPECT_EQ(Targets(), std::vector<std::string>{kManifestTarget});
  EXPECT_TRUE(UpdateFiles().empty());
}

TEST_F(UpdateCycleTest, AVerifiedNewerVersionIsStagedOnceWithOneNotice) {
  ServeManifest(NewerRelease());
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(Status(), "ready_to_restart");
  EXPECT_EQ(Targets(), (std::vector<std::string>{kManifestTarget, kBinaryTarget}));
  const fs::path binary = manager_.UpdatesFolder() / "zevaro-gym-fit_1.3.0_linux-x64.bin";
  EXPECT_EQ(ReadAll(binary), kBinary);
  const fs::path script = manager_.UpdatesFolder() / "apply_update.sh";
  EXPECT_EQ(PendingScript(), fs::absolute(script).string());
  const std::string text = ReadAll(script);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind("#!/bin/sh\n", 0), 0u);
  EXPECT_NE(text.find("new='" + fs::absolute(binary).string() + "'"), std::string::npos) << text;
  {
    const std::lock_guard<std::recursive_mutex> hold(manager_.Lock());
    EXPECT_EQ(manager_.LatestVersion, "1.3.0");
    EXPECT_EQ(manager_.ReleaseNotes, "Faster check-in.");
    EXPECT_FALSE(manager_.SyncBusy);
  }
  const TJson notices = LoadJsonArrayFile(manager_.NotificationsPath());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["kind"], "update");
  EXPECT_EQ(notices[0]["title"], "Zevaro Fit: Gym & Club Update Ready (v1.3.0)");
  EXPECT_EQ(notices[0]["body"], "Verified update downloaded in background. Restart anytime to apply.");

  // Staged: the next cycle asks the vendor nothing and changes nothing.
  TFakeVendor::Instance().Reset([](const TReceivedRequest&) { return TCannedReply{500, "{}"}; });
  RunVendorSyncCycle(manager_);
  // Reset also empties the list of recorded targets, so an empty list means the second cycle sent
  // no request at all.
  EXPECT_TRUE(Targets().empty());
  EXPECT_EQ(Status(), "ready_to_restart");
  EXPECT_EQ(LoadJsonArrayFile(manager_.NotificationsPath()).size(), 1u);
}

// One way to spoil a good manifest. The change edits it in place, and fetches_binary tells whether
// the refusal comes after the download (two requests) or before it (the manifest request alone).
struct TRefusedCase {
  const char* label;
  std::function<void(TJson&)> change;
  bool fetches_binary;
};

TEST_F(UpdateCycleTest, AnUnverifiableUpdateIsNeverStagedAndLeavesNoFile) {
  // A missing or blank digest and a plain http address are refused from the manifest alone. A
  // wrong digest can be noticed only once the bytes have arrived, and the /missing address has to
  // be asked for before its 404 is known.
  const TRefusedCase cases[] = {
      {"no digest", [](TJson& m) { m.erase("binary_sha256"); }, false},
      {"blank digest", [](TJson& m) { m["binary_sha256"] = "  "; }, false},
      {"digest of other bytes", [](TJson& m) { m["binary_sha256"] = Sha256Hex("tampered"); }, true},
      {"download refused", [](TJson& m) { m["binary_update_url"] = std::string(kFakeVendorRoot) + "/missing"; },
       true},
      {"plain http", [](TJson& m) { m["binary_update_url"] = TFakeVendor::Instance().DirectUrl(kBinaryTarget); },
       false},
  };
  for (const TRefusedCase& c : cases) {
    // Built anew for each case so that edits do not add up. The manager is shared, though: had one
    // case staged an update, the following cycles would skip the vendor and their request counts
    // would be 0.
    TJson manifest = NewerRelease();
    c.change(manifest);
    ServeManifest(manifest);
    RunVendorSyncCycle(manager_);
    EXPECT_EQ(Status(), "up_to_date") << c.label;
    EXPECT_EQ(PendingScript(), "") << c.label;
    EXPECT_TRUE(UpdateFiles().empty()) << c.label;
    EXPECT_EQ(Targets().size(), c.fetches_binary ? 2u : 1u) << c.label;
    EXPECT_TRUE(LoadJsonArrayFile(manager_.NotificationsPath()).empty()) << c.label;
  }
}

TEST_F(UpdateCycleTest, DigestCaseAndBlanksDoNotMatter) {
  TJson manifest = NewerRelease();
  std::string digest = Sha256Hex(kBinary);
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  manifest["binary_sha256"] = " " + digest + " ";
  ServeManifest(manifest);
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(Status(), "ready_to_restart");
}

TEST_F(UpdateCycleTest, AnUnreachableVendorIsOfflineAndAnUnusableAnswerStaysChecking) {
  {
    TEnvironmentOverride environment;
    // Nothing listens on this port, so the connection itself fails. That is what separates
    // "offline" from the cases below, where the vendor answers but the answer is of no use.
    environment.Set("ZEVARO_API_BASE", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
    RunVendorSyncCycle(manager_);
    EXPECT_EQ(Status(), "offline");
  }
  TFakeVendor::Instance().Reset([](const TReceivedRequest&) { return TCannedReply{200, "<html>maintenance</html>"}; });
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(Status(), "checking");
  // Valid JSON, but an array where the cycle needs an object, so parsing alone is not enough to
  // accept an answer.
  TFakeVendor::Instance().Reset([](const TReceivedRequest&) { return TCannedReply{200, R"(["1.3.0"])"}; });
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(Status(), "checking");
  // A newer version without a download address: nothing to fetch, still checking.
  ServeManifest({{"latest_version", "1.3.0"}});
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(Status(), "checking");
  EXPECT_TRUE(UpdateFiles().empty());
}

TEST_F(UpdateCycleTest, OddVersionsInTheManifestAreHandled) {
  struct TCase {
    const char* version;
    const char* status;
    const char* file;
  };
  // The first two count as no newer than 1.2.0. The third starts with a 20-digit number, beyond
  // the largest 64-bit integer (about 1.8e19), and must still compare as newer.
  const TCase cases[] = {
      {"1.2.0-beta", "up_to_date", nullptr},
      {"v1.2", "up_to_date", nullptr},
      {"99999999999999999999.1", "ready_to_restart", "zevaro-gym-fit_99999999999999999999.1_linux-x64.bin"},
      // The version names the file, so it must not be able to name another folder.
      {"1.3.0/../../../escape", "ready_to_restart", "zevaro-gym-fit_1.3.0_.._.._.._escape_linux-x64.bin"},
  };
  for (const TCase& c : cases) {
    {
      const std::lock_guard<std::recursive_mutex> hold(manager_.Lock());
      // A staged update makes the next cycle return without asking the vendor, so the third case
      // would hide the fourth if status and script were not put back.
      manager_.UpdateStatus = "up_to_date";
      manager_.PendingUpdateScript.clear();
    }
    TJson manifest = NewerRelease();
    manifest["latest_version"] = c.version;
    ServeManifest(manifest);
    RunVendorSyncCycle(manager_);
    EXPECT_EQ(Status(), c.status) << c.version;
    if (c.file != nullptr) {
      EXPECT_TRUE(fs::exists(manager_.UpdatesFolder() / c.file)) << c.version;
    }
  }
  // With the slashes kept, the first ".." would only cancel the invented folder name and the other
  // two would climb out of the updates folder. They become underscores, so no file appears beside
  // the temporary folder.
  EXPECT_FALSE(fs::exists(dir_.Path().parent_path() / "escape_linux-x64.bin"));
}

TEST_F(UpdateCycleTest, TheShellScriptIsReplacedOnlyByAMatchingDownload) {
  // The version equals the current one, so no binary is fetched and the requests seen here concern
  // the shell alone.
  TJson manifest = {{"latest_version", "1.2.0"},
                    {"live_shell_url", std::string(kFakeVendorRoot) + kShellTarget},
                    {"live_shell_sha256", Sha256Hex(kShell)}};
  // Missing: fetched and put in place, without a temporary file left behind.
  ServeManifest(manifest);
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(ReadAll(ShellPath()), kShell);
  EXPECT_EQ(Targets(), (std::vector<std::string>{kManifestTarget, kShellTarget}));
  EXPECT_TRUE(UpdateFiles().empty());

  // Already matching: not fetched.
  ServeManifest(manifest);
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(Targets(), std::vector<std::string>{kManifestTarget});

  // Differing, and the download does not match the digest: the served script stays.
  std::ofstream(ShellPath(), std::ios::binary | std::ios::trunc) << "console.log('local');\n";
  // This digest fits neither the local script nor the served bytes: the first mismatch causes the
  // download, the second gets it rejected.
  manifest["live_shell_sha256"] = Sha256Hex("something else");
  ServeManifest(manifest);
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(ReadAll(ShellPath()), "console.log('local');\n");
  EXPECT_TRUE(UpdateFiles().empty());
}

TEST_F(UpdateCycleTest, OnlyOneCycleRunsAtATime) {
  std::promise<void> manifest_asked;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> first{true};
  TFakeVendor::Instance().Reset([&](const TReceivedRequest&) {
    // exchange returns true for one request only. Later requests are answered at once; a second
    // set_value on the same promise would throw.
    if (first.exchange(false)) {
      manifest_asked.set_value();
      released.wait();
    }
    return TCannedReply{200, R"({"latest_version":"1.2.0"})"};
  });
  std::thread running([this] { RunVendorSyncCycle(manager_); });
  // Waits until the request has reached the vendor, so the first cycle is certainly under way
  // before the second call.
  manifest_asked.get_future().wait();
  // The first cycle holds SyncBusy while its manifest request hangs: this one returns without asking.
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(Targets().size(), 1u);
  // Must come before join, since the running cycle cannot end until the vendor is released.
  release.set_value();
  running.join();
  EXPECT_EQ(Status(), "up_to_date");
  // Cleared once it ended, so the next cycle runs.
  RunVendorSyncCycle(manager_);
  EXPECT_EQ(Targets().size(), 2u);
}

struct TTeamSyncCase {
  const char* label;
  TJson settings;
  bool runs;
};

TEST_F(UpdateCycleTest, TheTeamSyncStepRunsOnlyWhenSyncIsSetUp) {
  // Lengths count after trimming: " AB  " and " abc " are both five characters long, yet fall
  // short with 2 and 3, while the four-character "pass" is enough. The flag has to be a JSON
  // boolean; the text "true" does not turn sync on.
  const TTeamSyncCase cases[] = {
      {"set up", {{"cloudSyncEnabled", true}, {"syncRoomCode", "ROOM1"}, {"syncPasskey", "pass"}}, true},
      {"turned off", {{"cloudSyncEnabled", false}, {"syncRoomCode", "ROOM1"}, {"syncPasskey", "pass"}}, false},
      {"short room", {{"cloudSyncEnabled", true}, {"syncRoomCode", " AB  "}, {"syncPasskey", "pass"}}, false},
      {"short passkey", {{"cloudSyncEnabled", true}, {"syncRoomCode", "ROOM1"}, {"syncPasskey", " abc "}}, false},
      {"flag as text", {{"cloudSyncEnabled", "true"}, {"syncRoomCode", "ROOM1"}, {"syncPasskey", "pass"}}, false},
  };
  ServeManifest({{"latest_version", "1.2.0"}});
  int runs = 0;
  manager_.SetTeamSyncStep([&runs](TZevaroManager& manager) {
    // Inside the cycle, which still holds SyncBusy.
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    EXPECT_TRUE(manager.SyncBusy);
    ++runs;
  });
  for (const TTeamSyncCase& c : cases) {
    TJson settings = DefaultIntegrations();
    // Laid over the defaults, so a case names only the settings it is about.
    for (const auto& [key, value] : c.settings.items()) settings[key] = value;
    SaveIntegrations(manager_, settings);
    const int before = runs;
    RunVendorSyncCycle(manager_);
    EXPECT_EQ(runs - before, c.runs ? 1 : 0) << c.label;
  }
}

TEST_F(UpdateCycleTest, AFailingStepEndsTheCycleAndClearsSyncBusy) {
  ServeManifest({{"latest_version", "1.2.0"}});
  TJson settings = DefaultIntegrations();
  // All three settings are needed for the step to run; without them nothing would throw.
  settings["cloudSyncEnabled"] = true;
  settings["syncRoomCode"] = "ROOM1";
  settings["syncPasskey"] = "pass";
  SaveIntegrations(manager_, settings);
  manager_.SetTeamSyncStep([](TZevaroManager&) { throw std::runtime_error("relay down"); });
  EXPECT_THROW(RunVendorSyncCycle(manager_), std::runtime_error);
  const std::lock_guard<std::recursive_mutex> hold(manager_.Lock());
  // The exception reaches the caller, yet the flag must be cleared on that path too, or every
  // later cycle would return at once as if one were still running.
  EXPECT_FALSE(manager_.SyncBusy);
}

}  // namespace
