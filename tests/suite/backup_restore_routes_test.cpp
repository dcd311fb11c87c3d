// Restores through the backup route, over HTTP against the real server: what comes back, what is refused
// before anything changes, and which files may be restored by path.
#include <atomic>
#include <string>
#include <thread>

#include "backup_routes_fixture.h"
#include "suite/backup/backup_envelope.h"
#include "suite/backup/backup_restore_here.h"

namespace {

// Drives the restore route from end to end. A test fills the club, makes a backup, changes the
// members and restores, then compares the member list, a digest of the database and the data
// folder with what they were before. The change between backup and restore matters, because
// without it a restore that did nothing would pass. Refusals are judged by status and text and by
// an unchanged digest. The last test reads the member list from a second thread while restores
// run.
class BackupRestoreRoutesTest : public BackupRoutesTest {
 protected:
  // Makes a backup of the club as it is now; returns the backup file's path.
  std::filesystem::path BackUp() {
    const TCallReply run = RunNow({{"passphrase", kPassword}});
    EXPECT_EQ(run.status, 200) << run.body;
    // Backup names carry the clock's time to the second, so without this step a second run in the
    // same test would be given the same name.
    MoveClockTo(Now() + 1);
    return run.Json().value("localPath", "");
  }
  TCallReply Restore(const TJson& body) { return Call("POST", "/api/zevaro/backup/restore", body.dump()); }
};

TEST_F(BackupRestoreRoutesTest, ARestoreBringsBackADeletedMemberAtOnceAndKeepsASafetyCopy) {
  const int plan = AddPlan();
  const int amina = Register("Amina Otieno", plan);
  Register("Brian Kiprop", plan);
  const std::filesystem::path backup = BackUp();
  DeleteMember(amina);
  Register("Late Joiner", plan);
  ASSERT_EQ(MemberList().find("Amina Otieno"), std::string::npos);
  // Taken after the deletion and the late registration, because the safety copy must match this
  // state and not the one in the backup.
  const std::string before = Digest();

  const TCallReply restored = Restore({{"passphrase", kPassword}, {"filePath", backup.string()}});
  ASSERT_EQ(restored.status, 200) << restored.body;
  const TJson reply = restored.Json();
  EXPECT_EQ(reply["ok"], true);
  EXPECT_GE(reply["restoredFiles"].get<int>(), 1);
  EXPECT_EQ(reply["backupVersion"], "1.2.0");
  EXPECT_EQ(reply["message"], "Backup (" + reply["backupCreatedAt"].get<std::string>() + ") restored safely!");

  const std::string members = MemberList();
  EXPECT_NE(members.find("Amina Otieno"), std::string::npos) << members;
  EXPECT_NE(members.find("Brian Kiprop"), std::string::npos);
  // A restore replaces the members rather than merging them, so someone registered after the
  // backup is gone again.
  EXPECT_EQ(members.find("Late Joiner"), std::string::npos);
  const auto safety_copy = AppDir() / "data" / "gym_fit.sqlite3.pre_restore.bak";
  ASSERT_TRUE(std::filesystem::is_regular_file(safety_copy));
  EXPECT_EQ(DatabaseDigest(safety_copy), before) << "the safety copy holds the state just before the restore";

  // The newest notification stands first, so the front entry is the one this restore added.
  const TJson notice = Notifications().front();
  EXPECT_EQ(notice.value("title", ""), "Zevaro Fit: Gym & Club Backup Restored");
  EXPECT_EQ(notice.value("kind", ""), "restore");
  EXPECT_EQ(notice.value("body", ""), "Restored " + std::to_string(reply["restoredFiles"].get<int>()) +
                                          " record file(s) from backup taken " +
                                          reply["backupCreatedAt"].get<std::string>() + ".");
}

// The path sent along would be refused with 403 if it were looked at, as files outside the backup
// folders are in the path test below, so a 200 shows that the uploaded bytes were used.
TEST_F(BackupRestoreRoutesTest, AnUploadedBackupRestoresWithoutAPathCheck) {
  const int plan = AddPlan();
  const int amina = Register("Amina Otieno", plan);
  const std::string bytes = FileBytes(BackUp());
  DeleteMember(amina);
  // "filePath" is ignored when a file is uploaded, so even one outside the folders does not matter.
  const TCallReply restored = Restore(
      {{"passphrase", kPassword}, {"dataBase64", EncodeBase64Bytes(bytes)}, {"filePath", "/etc/passwd"}});
  ASSERT_EQ(restored.status, 200) << restored.body;
  EXPECT_NE(MemberList().find("Amina Otieno"), std::string::npos);
}

TEST_F(BackupRestoreRoutesTest, RefusedRestoresLeaveTheDatabaseAndDataFilesUnchanged) {
  const int plan = AddPlan();
  const int amina = Register("Amina Otieno", plan);
  const std::filesystem::path backup = BackUp();
  const std::string good = FileBytes(backup);
  DeleteMember(amina);
  const std::string before = Digest();
  const std::set<std::string> data_files = FilesIn(AppDir() / "data");

  std::string damaged = good;
  // Swapping in a letter that differs from the one already there guarantees a real change, while
  // the length and the start of the file stay as they were.
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  WriteFile(DeviceFolder() / "zevaro-gym-fit_20200101_000000.zvrbkp", damaged);
  TJson foreign_archive = {{"magic", "ZEVARO_BACKUP_ARCHIVE_V1"}, {"appSlug", "zevaro-pos"}, {"files", TJson::array()}};
  // Encrypted with the right password, so that it opens and is refused for the application it
  // names (422), not for its password (403).
  const std::string foreign = EncryptBackupText(foreign_archive.dump(), kPassword);

  struct TCase {
    const char* label;
    TJson body;
    int status;
    std::string error;
  };
  const TCase cases[] = {
      {"wrong password", {{"passphrase", "not-the-password"}, {"filePath", backup.string()}}, 403,
       kBackupWrongPasswordMessage},
      {"damaged file",
       {{"passphrase", kPassword}, {"filePath", (DeviceFolder() / "zevaro-gym-fit_20200101_000000.zvrbkp").string()}},
       403, ""},
      {"another application's archive", {{"passphrase", kPassword}, {"dataBase64", EncodeBase64Bytes(foreign)}}, 422,
       "This backup belongs to 'zevaro-pos' and cannot be restored into 'zevaro-gym-fit'."},
      {"nothing to restore", {{"passphrase", kPassword}}, 422,
       "Select a saved backup from the list or choose a backup file to restore."},
      {"missing file in the folder",
       {{"passphrase", kPassword}, {"filePath", (DeviceFolder() / "gone.zvrbkp").string()}},
       404, "Selected backup archive file could not be read from folder."},
  };
  for (const auto& c : cases) {
    const TCallReply reply = Restore(c.body);
    EXPECT_EQ(reply.status, c.status) << c.label << " " << reply.body;
    const TJson answer = reply.Json();
    EXPECT_EQ(answer["ok"], false) << c.label;
    // An empty text in the table means that only the status and the false "ok" are pinned for that
    // case.
    if (!c.error.empty()) {
      EXPECT_EQ(answer["error"], c.error) << c.label;
    }
    // Compared after every case, so a refusal that changed something is reported under its own
    // label and not only at the end.
    EXPECT_EQ(Digest(), before) << c.label;
    EXPECT_EQ(FilesIn(AppDir() / "data"), data_files) << c.label << ": no safety copy, no file written";
  }
  EXPECT_EQ(MemberList().find("Amina Otieno"), std::string::npos);
}

TEST_F(BackupRestoreRoutesTest, ARestoreByPathReadsOnlyFilesOfTheBackupFolders) {
  const auto drive = AppDir() / "drive";
  const TCallReply run = RunNow({{"passphrase", kPassword}, {"networkFolder", drive.string()}});
  ASSERT_EQ(run.status, 200) << run.body;
  const std::string name = run.Json().value("fileName", "");
  const std::string bytes = FileBytes(DeviceFolder() / name);
  // The copies placed outside hold the bytes of a good backup under its real name, so their
  // refusal can come only from where they lie.
  WriteFile(AppDir() / "elsewhere" / name, bytes);
  std::filesystem::create_symlink(AppDir() / "elsewhere" / name, DeviceFolder() / "linked.zvrbkp");
  std::filesystem::create_directories(DeviceFolder() / "nested");
  WriteFile(DeviceFolder() / "nested" / name, bytes);
  const std::string before = Digest();

  // The ways out tried here are a plain path elsewhere, a climb through "..", a link whose target
  // lies elsewhere, a subfolder of the backup folder, the live database and a relative path.
  const std::string outside[] = {
      (AppDir() / "elsewhere" / name).string(),
      (DeviceFolder() / ".." / "elsewhere" / name).string(),
      (DeviceFolder() / "linked.zvrbkp").string(),
      (DeviceFolder() / "nested" / name).string(),
      (AppDir() / "data" / "gym_fit.sqlite3").string(),
      "relative/" + name,
  };
  for (const std::string& path : outside) {
    const TCallReply reply = Restore({{"passphrase", kPassword}, {"filePath", path}});
    EXPECT_EQ(reply.status, 403) << path;
    EXPECT_EQ(reply.Json(), (TJson{{"ok", false}, {"error", kRestoreOutsideFoldersMessage}})) << path;
  }
  // Checked before the accepted restores below, which write to the database.
  EXPECT_EQ(Digest(), before);

  // The run stored the drive as the second backup folder, so its copy is allowed too. The last
  // path has a "." step and still names a file directly in the device folder, so comparing raw
  // path text would wrongly refuse it.
  for (const auto& inside : {DeviceFolder() / name, drive / name, DeviceFolder() / "." / name}) {
    const TCallReply reply = Restore({{"passphrase", kPassword}, {"filePath", inside.string()}});
    EXPECT_EQ(reply.status, 200) << inside << " " << reply.body;
  }
}

TEST_F(BackupRestoreRoutesTest, TheRestoreGoesThroughTheServedStoreSoReadersSeeTheOldMembersOrTheNew) {
  const TLiveClubDatabase* live = Manager().LiveClubDatabase();
  ASSERT_NE(live, nullptr);
  // The restore must work on the very store object the server reads from; a second connection to
  // the same file would not satisfy this.
  EXPECT_EQ(&live->store, &Db());

  const int plan = AddPlan();
  const int amina = Register("Amina Otieno", plan);
  const std::filesystem::path backup = BackUp();
  DeleteMember(amina);
  Register("Late Joiner", plan);

  std::atomic<bool> done{false};
  std::atomic<int> mixed{0};
  std::thread reader([&] {
    while (!done.load()) {
      const std::string members = MemberList();
      const bool old_state = members.find("Late Joiner") != std::string::npos;
      const bool new_state = members.find("Amina Otieno") != std::string::npos;
      // The old state has only Late Joiner and the new one only Amina, so the flags must differ.
      // Equal flags mean both names, or neither, as in an error reply or a half-filled table.
      if (old_state == new_state) mixed.fetch_add(1);
    }
  });
  // Only the first round changes the list. The later ones put the same members back, and a reader
  // must not catch the table empty in between.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Restore({{"passphrase", kPassword}, {"filePath", backup.string()}}).status, 200);
  }
  // The reader loops until this is set, so it has to come before the join or the join would never
  // return.
  done.store(true);
  reader.join();
  EXPECT_EQ(mixed.load(), 0);
  EXPECT_NE(MemberList().find("Amina Otieno"), std::string::npos);
}

}  // namespace
