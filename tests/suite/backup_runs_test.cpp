// Backup runs, the backup settings, the saved-backup list, downloads, pruning, the schedule and the folder
// chooser, over HTTP against the real server.
#include <string>
#include <vector>

#include "backup_routes_fixture.h"
#include "fake_providers.h"

namespace {

// Exercises the backup routes through real HTTP calls and checks each result in several places:
// the reply, the files in the device and drive folders, the stored configuration and the newest
// notification. The fixture's clock stands still until a test moves it, so file names and due
// times can be computed exactly and the schedule is tested without waiting. Tests that make
// several backups must move the clock between them, as names differ only by the second. The small
// helper here lists an object's keys in their own order, so comparing its result also pins the
// order of the fields in a reply.
std::vector<std::string> Keys(const TJson& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// The newest notification stands first. With none stored, an empty object comes back, so the
// callers' lookups with a default yield "" and fail as ordinary expectations instead of reading
// the front of an empty array.
TJson LastNotification(const TJson& notifications) {
  return notifications.empty() ? TJson::object() : notifications.front();
}

TEST_F(BackupRoutesTest, ARunWritesTheSameFileToBothFoldersAndTheStatusListsAndServesIt) {
  const auto drive = AppDir() / "drive" / "Zevaro Backups";
  const TCallReply run = RunNow({{"passphrase", kPassword}, {"networkFolder", drive.string()}});
  ASSERT_EQ(run.status, 200) << run.body;
  const TJson reply = run.Json();
  // The clock has not moved since the run, so the name worked out now is the one the run used.
  const std::string name = BackupNameNow();
  EXPECT_EQ(Keys(reply), (std::vector<std::string>{"ok", "fileName", "localPath", "networkPath", "networkSaved",
                                                   "cloudSaved", "cloudError", "packedFiles", "sizeBytes", "status",
                                                   "message"}));
  EXPECT_EQ(reply["fileName"], name);
  EXPECT_EQ(reply["localPath"], (DeviceFolder() / name).string());
  EXPECT_EQ(reply["networkPath"], (drive / name).string());
  EXPECT_EQ(reply["networkSaved"], true);
  EXPECT_EQ(reply["cloudSaved"], false);
  EXPECT_EQ(reply["cloudError"], "");
  EXPECT_GE(reply["packedFiles"].get<int>(), 1);
  EXPECT_EQ(reply["status"], "ok");
  EXPECT_EQ(reply["message"], "Backup saved safely to Device & Your Drive folder (" + name + ").");

  const std::string bytes = FileBytes(DeviceFolder() / name);
  EXPECT_EQ(reply["sizeBytes"], bytes.size());
  EXPECT_EQ(FileBytes(drive / name), bytes);
  // A search anchored at position 0 that returns 0 is a starts-with test: the file opens with this
  // plain-text mark.
  EXPECT_EQ(bytes.rfind("ZVRBKP1|", 0), 0u);

  const TJson stored = StoredConfig();
  EXPECT_EQ(stored["lastBackupStatus"], "ok");
  EXPECT_EQ(stored["lastBackupFile"], (DeviceFolder() / name).string());
  EXPECT_EQ(stored["lastBackupAt"], LocalTimeText(Now()));
  EXPECT_EQ(stored["networkFolder"], drive.string());
  const TJson notice = LastNotification(Notifications());
  EXPECT_EQ(notice.value("title", ""), "Zevaro Fit: Gym & Club Backup Saved");
  EXPECT_EQ(notice.value("kind", ""), "backup");

  const TJson status = Status();
  EXPECT_EQ(Keys(status), (std::vector<std::string>{"ok", "config", "backups", "detectedDrives"}));
  // One run gives two entries, one for each folder, with the device's copy listed first.
  ASSERT_EQ(status["backups"].size(), 2u) << status.dump();
  EXPECT_EQ(status["backups"][0]["fileName"], name);
  EXPECT_EQ(status["backups"][0]["location"], "On This Device");
  EXPECT_EQ(status["backups"][0]["fullPath"], (DeviceFolder() / name).string());
  EXPECT_EQ(status["backups"][0]["matchesApp"], true);
  EXPECT_EQ(status["backups"][0]["sizeBytes"], bytes.size());
  EXPECT_EQ(status["backups"][1]["location"], "Your Drive / Shared Folder");
  EXPECT_EQ(status["config"]["lastBackupStatus"], "ok");

  // The source parameter picks the folder. Both copies have the same name, so the name alone could
  // not tell them apart.
  for (const std::string source : {"device", "network"}) {
    const TCallReply download = Call("GET", "/api/zevaro/backup/download?source=" + source + "&file=" + name);
    ASSERT_EQ(download.status, 200) << download.body;
    const TJson file = download.Json();
    EXPECT_EQ(file["fileName"], name);
    EXPECT_EQ(file["sizeBytes"], bytes.size());
    std::string served;
    ASSERT_TRUE(DecodeBase64Text(file["dataBase64"].get<std::string>(), served));
    EXPECT_EQ(served, bytes) << source;
  }
}

TEST_F(BackupRoutesTest, ThePasswordIsSealedOnDiskAndNeverShownWhileStillOpeningTheNextRun) {
  // The password is sent with spaces around it, but the searches below look for the bare text and
  // so would find it in clear with or without them.
  ASSERT_EQ(RunNow({{"passphrase", "  " + std::string(kPassword) + " "}}).status, 200);
  const std::string on_disk = FileBytes(ConfigPath());
  EXPECT_EQ(on_disk.find(kPassword), std::string::npos) << on_disk;
  EXPECT_NE(on_disk.find("\"zvp1:"), std::string::npos) << on_disk;
  struct stat file {};
  ASSERT_EQ(stat(ConfigPath().c_str(), &file), 0);
  // Only the nine permission bits are compared; 0600 lets the owner read and write and gives group
  // and others nothing.
  EXPECT_EQ(file.st_mode & 0777, 0600u);

  const TCallReply status = Call("GET", "/api/zevaro/backup/status");
  EXPECT_EQ(status.body.find(kPassword), std::string::npos);
  EXPECT_EQ(status.Json()["config"]["passphraseConfigured"], true);
  EXPECT_EQ(status.Json()["config"]["passphraseMask"], "********");

  // A blank password takes the stored one.
  MoveClockTo(kStart + 1);
  // The clock moved first so that this run gets a file name of its own.
  EXPECT_EQ(RunNow({{"passphrase", "  "}}).status, 200);

  // A password written in clear by hand is used as it stands and sealed by the next save.
  TJson hand_written = StoredConfig();
  hand_written["passphrase"] = "typed-in-clear";
  WriteFile(ConfigPath(), hand_written.dump());
  MoveClockTo(kStart + 2);
  ASSERT_EQ(RunNow(TJson::object()).status, 200);
  EXPECT_EQ(FileBytes(ConfigPath()).find("typed-in-clear"), std::string::npos);
  // No password is sent, so the restore has to unseal the stored one. It opens this backup only if
  // sealing kept the hand-written text intact.
  const TCallReply restore = Call("POST", "/api/zevaro/backup/restore",
                                  TJson{{"filePath", (DeviceFolder() / BackupNameNow()).string()}}.dump());
  EXPECT_EQ(restore.status, 200) << "the stored password opens the backup it made: " << restore.body;
}

// The route is the last part of the address, and the body is raw JSON text, so that a row can also
// carry a password of the wrong type.
struct TRefusalCase {
  const char* label;
  const char* route;
  const char* body;
  const char* error;
};

// Length counts after trimming: "ab " is two characters, and four spaces are none at all, although
// both the number and the spaces look long enough. A password that is not text is refused like a
// missing one.
TEST_F(BackupRoutesTest, RunsAndSettingsWithoutAUsablePasswordAreRefusedAndChangeNothing) {
  const char* kNoPassword = "Enter a backup password of at least 4 characters.";
  const char* kNoScheduleWithoutPassword =
      "Set a backup password (at least 4 characters) before turning on automatic backups.";
  const TRefusalCase cases[] = {
      {"three characters", "run-now", R"({"passphrase":"abc"})", kNoPassword},
      {"blank, none stored", "run-now", R"({"passphrase":"    "})", kNoPassword},
      {"not text", "run-now", R"({"passphrase":12345})", kNoPassword},
      {"schedule, none stored", "config", R"({"enabled":true,"interval":"hourly"})", kNoScheduleWithoutPassword},
      {"schedule, short one given", "config", R"({"enabled":true,"passphrase":"ab "})", kNoScheduleWithoutPassword},
  };
  // The cases share one server, so each must leave no configuration behind. A password stored by
  // one of them would let a later blank one through.
  for (const auto& c : cases) {
    const TCallReply reply = Call("POST", std::string("/api/zevaro/backup/") + c.route, c.body);
    EXPECT_EQ(reply.status, 422) << c.label;
    EXPECT_EQ(reply.Json(), (TJson{{"ok", false}, {"error", c.error}})) << c.label;
    EXPECT_FALSE(std::filesystem::exists(ConfigPath())) << c.label;
    EXPECT_TRUE(FilesIn(DeviceFolder()).empty()) << c.label;
  }
}

// The first save starts from nothing, and each later one builds on what the saves before it
// stored, so the order of the rows matters.
TEST_F(BackupRoutesTest, SettingsAreTrimmedClampedAndPlanTheFirstAutomaticBackupOneIntervalAhead) {
  TJson status = Call("POST", "/api/zevaro/backup/config",
                      TJson{{"enabled", true}, {"interval", "  HOURLY "}, {"passphrase", kPassword},
                            {"keepCount", 1}, {"cloudEmail", " Owner@Club.Example "}, {"networkFolder", "  "},
                            {"localFolder", " "}, {"notificationsEnabled", false}}
                          .dump())
                     .Json();
  TJson config = status["config"];
  EXPECT_EQ(config["enabled"], true);
  EXPECT_EQ(config["interval"], "hourly");
  // The request asked for 1, which is raised to the smallest allowed count, 3.
  EXPECT_EQ(config["keepCount"], 3);
  EXPECT_EQ(config["cloudEmail"], "owner@club.example");
  // A blank device folder falls back to the default one, while a blank drive folder means that
  // there is none.
  EXPECT_EQ(config["localFolder"], DeviceFolder().string());
  EXPECT_EQ(config["networkFolder"], "");
  // The first automatic backup is planned one full interval after the save: hourly gives kStart +
  // 3600, not a backup at once.
  EXPECT_EQ(config["nextBackupAt"], LocalTimeText(kStart + 3600));
  EXPECT_EQ(config["notificationsEnabled"], false);
  EXPECT_EQ(Keys(config),
            (std::vector<std::string>{"enabled", "interval", "localFolder", "networkFolder", "remoteCloudEnabled",
                                      "cloudEmail", "lastCloudBackupAt", "passphraseConfigured", "passphraseMask",
                                      "keepCount", "lastBackupAt", "lastBackupStatus", "lastBackupMessage",
                                      "lastBackupFile", "nextBackupAt", "notificationsEnabled"}));
  EXPECT_EQ(StoredConfig()["nextBackupEpoch"], kStart + 3600);

  struct TSave {
    TJson body;
    const char* interval;
    int keep;
  };
  // Starting from hourly and 3: "monthly" is not a known interval and becomes daily, and 1000 is
  // cut to 365. The next row changes only the interval. "ten" is not a number and gives the
  // default of 30, and -4 is raised to 3.
  const TSave saves[] = {
      {{{"interval", "monthly"}, {"keepCount", 1000}}, "daily", 365},
      {{{"interval", "6hours"}}, "6hours", 365},  // a save without "keepCount" keeps it
      {{{"keepCount", "ten"}}, "6hours", 30},
      {{{"passphrase", ""}, {"keepCount", -4}}, "6hours", 3},  // an empty password keeps the stored one
  };
  for (const auto& save : saves) {
    const TCallReply reply = Call("POST", "/api/zevaro/backup/config", save.body.dump());
    ASSERT_EQ(reply.status, 200) << save.body.dump() << reply.body;
    config = reply.Json()["config"];
    EXPECT_EQ(config["interval"], save.interval) << save.body.dump();
    EXPECT_EQ(config["keepCount"], save.keep) << save.body.dump();
    EXPECT_EQ(config["passphraseConfigured"], true) << save.body.dump();
  }

  const TJson off = Call("POST", "/api/zevaro/backup/config", R"({"enabled":false})").Json();
  // Switching off clears the planned time in both forms, the text shown to the desk and the number
  // the scheduler works from.
  EXPECT_EQ(off["config"]["nextBackupAt"], "");
  EXPECT_EQ(StoredConfig()["nextBackupEpoch"], 0);
}

TEST_F(BackupRoutesTest, ASecondFolderThatCannotBeWrittenIsAWarningAndTheDeviceCopyStays) {
  // An ordinary file in place of a parent folder makes creating the folder fail for any user,
  // whereas taking away permissions would not stop a test run as root.
  WriteFile(AppDir() / "not-a-folder", "a file where the drive folder should be");
  const auto unreachable = AppDir() / "not-a-folder" / "Zevaro Backups";
  const TCallReply run = RunNow({{"passphrase", kPassword}, {"networkFolder", unreachable.string()}});
  ASSERT_EQ(run.status, 200) << run.body;
  const TJson reply = run.Json();
  const std::string prefix =
      "Saved on this device (" + BackupNameNow() + "), but your Drive / shared folder was unreachable: ";
  EXPECT_EQ(reply["status"], "warning");
  EXPECT_EQ(reply["message"].get<std::string>().rfind(prefix, 0), 0u) << reply["message"];
  // The text must go on after the prefix, since the reason follows there. Its wording is not
  // pinned because it can differ between systems.
  EXPECT_GT(reply["message"].get<std::string>().size(), prefix.size());
  EXPECT_EQ(reply["networkSaved"], false);
  EXPECT_EQ(reply["networkPath"], "");
  EXPECT_TRUE(std::filesystem::is_regular_file(DeviceFolder() / BackupNameNow()));
  EXPECT_EQ(StoredConfig()["lastBackupStatus"], "warning");
}

// The device copy is the one a run cannot do without: losing it is a 500, where losing the drive
// copy in the test above is only a warning.
TEST_F(BackupRoutesTest, ADeviceFolderThatCannotBeWrittenFailsTheRunAndSaysWhy) {
  WriteFile(AppDir() / "blocked", "a file where the backups folder should be");
  const std::string folder = (AppDir() / "blocked" / "backups").string();
  const TCallReply run = RunNow({{"passphrase", kPassword}, {"localFolder", folder}});
  EXPECT_EQ(run.status, 500);
  const std::string error = run.Json().value("error", "");
  EXPECT_EQ(error.rfind("Could not save backup to " + folder + " (", 0), 0u) << error;
  EXPECT_EQ(error.back(), '.');
  const TJson stored = StoredConfig();
  EXPECT_EQ(stored["lastBackupStatus"], "error");
  EXPECT_EQ(stored["lastBackupMessage"].get<std::string>().rfind("Local folder write failed: ", 0), 0u);
  // The failure itself is recorded in the status and message above, but the folder sent with the
  // request is not kept. The check holds both when the key is absent and when it names another
  // folder.
  EXPECT_FALSE(stored.contains("localFolder") && stored["localFolder"] == folder) << "a failed run stores nothing";
  const TJson notice = LastNotification(Notifications());
  EXPECT_EQ(notice.value("title", ""), "Zevaro Fit: Gym & Club Backup Failed");
  EXPECT_EQ(notice.value("kind", ""), "error");
}

TEST_F(BackupRoutesTest, ARemoteCloudCopyTheVaultRefusesIsAWarningNeverReportedAsDone) {
  TFakeProviders::Instance().Reset({200, R"({"ok":false})"});
  const TCallReply run = RunNow({{"passphrase", kPassword}, {"uploadToCloud", true}, {"downloadBase64", true}});
  // Put back before the first assertion that can leave the test early, so that the prepared answer
  // cannot leak into a later test.
  TFakeProviders::Instance().Reset();
  ASSERT_EQ(run.status, 200) << run.body;
  const TJson reply = run.Json();
  EXPECT_EQ(reply["cloudSaved"], false);
  EXPECT_EQ(reply["cloudError"], "Remote Cloud upload did not complete (code 200).");
  EXPECT_EQ(reply["status"], "warning");
  EXPECT_EQ(reply["message"], "Backup saved safely on this device (" + BackupNameNow() +
                                  "). Remote Cloud note: Remote Cloud upload did not complete (code 200).");
  std::string carried;
  // The reply carries the backup itself when asked to, and must hold the same bytes as the file on
  // the device.
  ASSERT_TRUE(DecodeBase64Text(reply["dataBase64"].get<std::string>(), carried));
  EXPECT_EQ(carried, FileBytes(DeviceFolder() / BackupNameNow()));
  // The time of the last cloud copy stays empty, because only a finished upload may set it.
  EXPECT_EQ(StoredConfig()["lastCloudBackupAt"], "");
}

TEST_F(BackupRoutesTest, PruningKeepsTheNewestOfThisApplicationAndLeavesOtherFilesAlone) {
  const auto drive = AppDir() / "drive";
  ASSERT_EQ(Call("POST", "/api/zevaro/backup/config",
                 TJson{{"passphrase", kPassword}, {"keepCount", 3}, {"networkFolder", drive.string()}}.dump())
                .status,
            200);
  // These must survive: another application's backup, a file of another type, and a name that
  // resembles this application's but is in capitals.
  const std::set<std::string> others = {"zevaro-pos_20200101_000000.zvrbkp", "notes.txt",
                                        "ZEVARO-GYM-FIT-old.zvrbkp"};
  for (const auto& folder : {DeviceFolder(), drive}) {
    for (const auto& other : others) WriteFile(folder / other, "someone else's");
    // This name fits the application's pattern with an early date, so it is pruned by its name
    // although its content is no real backup.
    WriteFile(folder / "zevaro-gym-fit_20200101_000000.zvrbkp", "older than every run");
  }
  std::set<std::string> newest;
  for (int run = 0; run < 4; ++run) {
    // The steps of 61 seconds give every run a name of its own.
    MoveClockTo(kStart + run * 61);
    ASSERT_EQ(RunNow(TJson::object()).status, 200);
    // Each folder sees five matching files in all, the one from 2020 and four runs. Keeping three
    // leaves runs 1 to 3, so run 0 is left out of the expected set.
    if (run > 0) newest.insert(BackupNameNow());
  }
  std::set<std::string> expected = others;
  expected.insert(newest.begin(), newest.end());
  EXPECT_EQ(FilesIn(DeviceFolder()), expected);
  EXPECT_EQ(FilesIn(drive), expected);

  const TJson listed = Status()["backups"];
  std::size_t foreign = 0;
  for (const auto& entry : listed) foreign += entry["matchesApp"] == false ? 1 : 0;
  // Two foreign .zvrbkp files in each of two folders make four; notes.txt is not listed, or the
  // count would be six.
  EXPECT_EQ(foreign, 4u) << "the other application's and the odd name, in both folders: " << listed.dump();
}

TEST_F(BackupRoutesTest, TheSchedulerMakesABackupWhenItsTimeComesAndPlansTheNext) {
  ASSERT_EQ(Call("POST", "/api/zevaro/backup/config",
                 TJson{{"enabled", true}, {"interval", "hourly"}, {"passphrase", kPassword}}.dump())
                .status,
            200);
  // One second before the due time nothing may happen; at exactly kStart + 3600 the backup is due.
  MoveClockTo(kStart + 3599);
  Manager().Scheduler().RunPass();
  EXPECT_TRUE(FilesIn(DeviceFolder()).empty());

  MoveClockTo(kStart + 3600);
  Manager().Scheduler().RunPass();
  EXPECT_EQ(FilesIn(DeviceFolder()), std::set<std::string>{BackupNameNow()});
  const TJson stored = StoredConfig();
  // The next due time is one interval after this one, kStart + 7200.
  EXPECT_EQ(stored["nextBackupEpoch"], kStart + 7200);
  EXPECT_EQ(stored["lastBackupStatus"], "ok");
  const TJson notice = LastNotification(Notifications());
  EXPECT_EQ(notice.value("title", ""), "Zevaro Fit: Gym & Club Scheduled Backup Saved");

  // The same due time makes one backup, however many passes see it.
  MoveClockTo(kStart + 3601);
  // A second backup would be named for kStart + 3601 and show up as another file, so the count is
  // enough to catch it.
  Manager().Scheduler().RunPass();
  EXPECT_EQ(FilesIn(DeviceFolder()).size(), 1u);

  // Switched off, nothing more is made.
  ASSERT_EQ(Call("POST", "/api/zevaro/backup/config", R"({"enabled":false})").status, 200);
  // Far beyond the planned kStart + 7200, so only the switch can be what holds the backup back.
  MoveClockTo(kStart + 99999);
  Manager().Scheduler().RunPass();
  EXPECT_EQ(FilesIn(DeviceFolder()).size(), 1u);
}

TEST_F(BackupRoutesTest, ADownloadNameNeverLeavesTheBackupFolders) {
  ASSERT_EQ(RunNow({{"passphrase", kPassword}}).status, 200);
  // A real file with the right ending waits just outside the folder, so a name that did climb out
  // would return its content rather than a plain not-found.
  WriteFile(AppDir() / "data" / "secret.zvrbkp", "not a listed backup");
  // The names go into the address as they stand, so the encoded ones reach the server as a slash
  // (%2F), a backslash (%5C), a zero byte (%00) or spaces (%20). They must be judged after
  // decoding.
  const char* refused[] = {"../data/secret.zvrbkp", "..%2Fdata%2Fsecret.zvrbkp", "sub/x.zvrbkp",
                           "sub%5Cx.zvrbkp",        "%2Fetc%2Fpasswd",           "..",
                           "",                      "x.zvrbkp%00.txt",           "x%00.zvrbkp",
                           "notes.txt",             "..zvrbkp",                  "%20%20"};
  for (const char* name : refused) {
    const TCallReply reply = Call("GET", std::string("/api/zevaro/backup/download?file=") + name);
    EXPECT_EQ(reply.status, 422) << name;
    EXPECT_EQ(reply.Json(), (TJson{{"ok", false}, {"error", "Invalid backup filename."}})) << name;
  }
  // A link in the folder that leads out of it is not a saved backup.
  std::filesystem::create_symlink(AppDir() / "data" / "secret.zvrbkp", DeviceFolder() / "linked.zvrbkp");
  // Both names are well formed, so they pass the name check that gives 422 and fail only at the
  // search for the file, with 404. The link gets the same answer as a file that does not exist.
  for (const char* name : {"linked.zvrbkp", "zevaro-gym-fit_20990101_000000.zvrbkp"}) {
    const TCallReply reply = Call("GET", std::string("/api/zevaro/backup/download?file=") + name);
    EXPECT_EQ(reply.status, 404) << name;
    EXPECT_EQ(reply.Json(), (TJson{{"ok", false}, {"error", "Backup archive file not found on disk."}})) << name;
  }
}

// The fixture points the OneDrive variable at the same folder that lies in the home folder, so it
// can be found in two ways and must still be listed once.
TEST_F(BackupRoutesTest, TheStatusOffersEachCloudDriveFolderOnceUnderTheFirstNameThatFoundIt) {
  for (const char* folder : {"OneDrive", "Dropbox", "Nextcloud"}) std::filesystem::create_directories(Home() / folder);
  // A drive's name on an ordinary file must not be offered, so Google Drive is absent from the
  // expected list.
  WriteFile(Home() / "Google Drive", "a file, not a folder");
  const TJson drives = Status()["detectedDrives"];
  const std::string home = Home().string();
  // Each path is a suggestion below the drive's root; the test creates only the roots, so the
  // subfolders need not exist to be offered.
  EXPECT_EQ(drives, TJson::parse(R"([
      {"name":"OneDrive","path":")" + home + R"(/OneDrive/Zevaro Backups/zevaro-gym-fit","root":")" + home +
                                  R"(/OneDrive"},
      {"name":"Dropbox","path":")" + home + R"(/Dropbox/Zevaro Backups/zevaro-gym-fit","root":")" + home +
                                  R"(/Dropbox"},
      {"name":"Nextcloud","path":")" + home + R"(/Nextcloud/Zevaro Backups/zevaro-gym-fit","root":")" + home +
                                  R"(/Nextcloud"}])"));
}

TEST_F(BackupRoutesTest, TheFolderChooserAnswersThePickedFolderOrCancelled) {
  const std::string args_file = (Home() / "chooser-args").string();
  const std::string initial = (AppDir() / "backups").string();
  struct TChooser {
    const char* label;
    std::string script;  // empty: no chooser installed
    TJson answer;
  };
  // The first script writes each argument it gets on a line of its own and then prints a folder
  // with a line break, which the answer must not contain. A failing exit, empty output and a
  // missing program all count as cancelled.
  const TChooser choosers[] = {
      {"picked",
       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args_file +
           "'\nprintf '/media/usb/Club Backups\\n'\n",
       {{"ok", true}, {"path", "/media/usb/Club Backups"}}},
      {"cancelled", "exit 1\n", {{"ok", false}, {"cancelled", true}}},
      {"nothing printed", "exit 0\n", {{"ok", false}, {"cancelled", true}}},
      {"missing", "", {{"ok", false}, {"cancelled", true}}},
  };
  for (const auto& chooser : choosers) {
    // Removed before every case, or the last one would still find the script of the case before
    // it.
    std::filesystem::remove(Bin() / "zenity");
    if (!chooser.script.empty()) InstallTool("zenity", chooser.script);
    const TCallReply reply =
        Call("POST", "/api/zevaro/backup/pick-folder", TJson{{"initialPath", " " + initial + " "}}.dump());
    EXPECT_EQ(reply.status, 200) << chooser.label;
    EXPECT_EQ(reply.Json(), chooser.answer) << chooser.label;
  }
  // Only the first script writes this file, so it still holds that call's arguments after the
  // loop. The spaces around the initial path are gone, and the closing slash makes zenity open
  // inside the folder instead of selecting it in its parent.
  EXPECT_EQ(FileBytes(args_file),
            "--file-selection\n--directory\n--title=Choose Backup Folder (Google Drive, OneDrive, Dropbox, USB or PC "
            "Folder)\n--filename=" + initial + "/\n");
}

}  // namespace
