#include "suite/backup/backup_restore.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "backup/backup_fixture.h"
#include "suite/backup/database_snapshot.h"

namespace {

class BackupRestoreTest : public BackupFixture {
 protected:
  void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  std::string ReadText(const std::filesystem::path& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
  }
  // A copy of the live database, changed by sql, as a backup's database file holds it.
  std::string ChangedDatabaseBytes(const std::string& sql) {
    std::string bytes;
    EXPECT_TRUE(SnapshotDatabase(DbPath(), UpdatesFolder(), bytes));
    const auto path = dir_.Path() / "changed.sqlite3";
    WriteText(path, bytes);
    {
      SQLite::Database copy(path.string(), SQLite::OPEN_READWRITE);
      copy.exec(sql);
    }
    return ReadText(path);
  }
  static TJson Body(const TRestoreReply& reply) { return TJson::parse(reply.body); }
};

TEST_F(BackupRestoreTest, BringsBackADeletedMemberAndKeepsTheStateBeforeAsASafetyCopy) {
  const int plan = AddPlan();
  const TMemberRecord amina = Register("Amina Otieno", plan);
  const TMemberRecord brian = Register("Brian Kip", plan);
  WriteText(DataFolder() / "zevaro_customers.json", R"([{"id":"c1"}])");
  WriteText(DataFolder() / "zevaro_backup_config.json", R"({"folder":"at backup time"})");
  const std::string backup = BackupFile();

  Exec("DELETE FROM members WHERE id = " + std::to_string(amina.id) + ";");
  const TMemberRecord late = Register("Late Joiner", plan);
  WriteText(DataFolder() / "zevaro_customers.json", R"([{"id":"c2"}])");
  WriteText(DataFolder() / "zevaro_backup_config.json", R"({"folder":"now"})");
  TMemberRecord member;
  ASSERT_TRUE(Db().GetMember(brian.id, member));  // statements the store keeps are in use before the restore

  const TRestoreReply reply = RestoreBackup(Upload(backup), Target());
  ASSERT_EQ(reply.status, 200) << reply.body;
  const TJson body = Body(reply);
  EXPECT_EQ(body["ok"], true);
  EXPECT_EQ(body["restoredFiles"], 2);  // the database and the customers, not the backup configuration
  EXPECT_EQ(reply.restored_files, 2);
  EXPECT_FALSE(reply.backup_created_at.empty());
  EXPECT_EQ(body["backupCreatedAt"], reply.backup_created_at);
  EXPECT_EQ(body["backupVersion"], "1.2.0");
  EXPECT_EQ(body["message"], "Backup (" + reply.backup_created_at + ") restored safely!");

  // The running store serves the restored rows at once.
  ASSERT_TRUE(Db().GetMember(amina.id, member));
  EXPECT_EQ(member.full_name, "Amina Otieno");
  ASSERT_TRUE(Db().FindMember(amina.member_no, member));
  EXPECT_FALSE(Db().GetMember(late.id, member));
  EXPECT_EQ(Register("After Restore", plan).full_name, "After Restore");
  EXPECT_EQ(ReadText(DataFolder() / "zevaro_customers.json"), R"([{"id":"c1"}])");
  EXPECT_EQ(ReadText(DataFolder() / "zevaro_backup_config.json"), R"({"folder":"now"})");

  // The safety copy is the database as it stood just before.
  SQLite::Database safety((DbPath().string() + ".pre_restore.bak"), SQLite::OPEN_READONLY);
  EXPECT_EQ(safety.execAndGet("SELECT COUNT(*) FROM members WHERE full_name = 'Late Joiner';").getInt(), 1);
  EXPECT_EQ(safety.execAndGet("SELECT COUNT(*) FROM members WHERE full_name = 'Amina Otieno';").getInt(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(UpdatesFolder()));
}

TEST_F(BackupRestoreTest, RestoresFromABackupFileOnThisPcAndFromTheStoredPassword) {
  const TMemberRecord amina = Register("Amina Otieno", AddPlan());
  const auto file = dir_.Path() / "backups" / "club.zvrbkp";
  std::string error;
  ASSERT_TRUE(WriteFileSafely(file, BackupFile(), error)) << error;
  Exec("DELETE FROM members;");

  TRestoreTarget target = Target();
  target.stored_passphrase = [] { return std::string(" ") + kTestPassword + " "; };
  const TRestoreReply reply = RestoreBackup({{"passphrase", " "}, {"filePath", " " + file.string() + " "}}, target);
  ASSERT_EQ(reply.status, 200) << reply.body;
  TMemberRecord member;
  EXPECT_TRUE(Db().GetMember(amina.id, member));
}

struct TRefusalCase {
  const char* what;
  std::function<TJson()> request;
  int status;
  std::string error;
  bool before_any_write = true;  // refused in the checks that come before the first write
  std::function<void(TBackupSizeLimits&)> limits = nullptr;
};

TEST_F(BackupRestoreTest, RefusedRestoresLeaveTheDatabaseUnchanged) {
  Register("Amina Otieno", AddPlan());
  WriteText(DataFolder() / "zevaro_customers.json", "[]");
  const std::string good = BackupFile();
  const std::size_t cipher_start = good.rfind('|') + 1;
  std::string flipped = good;
  flipped[cipher_start + 100] = flipped[cipher_start + 100] == 'A' ? 'B' : 'A';
  const std::string truncated = good.substr(0, cipher_start + (good.size() - cipher_start) / 8 * 4);
  const std::string customers = "[{\"id\":\"c1\"}]";
  TJson wrong_digest = FileEntry("zevaro_customers.json", "json", customers);
  wrong_digest["sha256"] = Sha256Hex("other");
  TJson wrong_size = FileEntry("zevaro_customers.json", "json", customers);
  wrong_size["size"] = 3;
  const std::string file_path = (dir_.Path() / "club.zvrbkp").string();
  WriteText(file_path, good);
  std::string sqlite_then_junk = "SQLite format 3";
  sqlite_then_junk.push_back('\0');
  sqlite_then_junk += std::string(4096, 'j');

  const std::string damaged = "This backup file appears damaged (";
  const std::string could_not_restore = "Could not restore your records (gym_fit.sqlite3): ";
  const TRefusalCase cases[] = {
      {"no password", [&] { return TJson{{"dataBase64", EncodeBase64Bytes(good)}}; }, 422,
       "Enter your backup password to unlock and restore this backup."},
      {"password too short", [&] { return Upload(good, " abc "); }, 422,
       "Enter your backup password to unlock and restore this backup."},
      {"wrong password", [&] { return Upload(good, "someone-else"); }, 403,
       "Incorrect backup password or damaged backup file."},
      {"truncated file", [&] { return Upload(truncated); }, 403, "Incorrect backup password or damaged backup file."},
      {"bit-flipped file", [&] { return Upload(flipped); }, 403, "Incorrect backup password or damaged backup file."},
      {"not a backup", [&] { return Upload("PK\x03\x04 a zip file"); }, 403,
       "This file is not a valid Zevaro backup copy."},
      {"upload not Base64", [&] { return TJson{{"passphrase", kTestPassword}, {"dataBase64", "A"}}; }, 422,
       "Uploaded backup file could not be decoded."},
      {"no source", [&] { return TJson{{"passphrase", kTestPassword}, {"dataBase64", " "}, {"filePath", ""}}; }, 422,
       "Select a saved backup from the list or choose a backup file to restore."},
      {"missing file", [&] { return TJson{{"passphrase", kTestPassword}, {"filePath", file_path + ".gone"}}; }, 404,
       "Selected backup archive file could not be read from folder."},
      {"upload over the size limit", [&] { return Upload(good); }, 422, "Uploaded backup file could not be decoded.",
       true, [&](TBackupSizeLimits& limits) { limits.backup_file_bytes = good.size() - 1; }},
      {"file over the size limit", [&] { return TJson{{"passphrase", kTestPassword}, {"filePath", file_path}}; }, 404,
       "Selected backup archive file could not be read from folder.", true,
       [&](TBackupSizeLimits& limits) { limits.backup_file_bytes = good.size() - 1; }},
      {"plaintext not JSON", [&] { return Upload(EncryptBackupText("members, payments", kTestPassword)); }, 422,
       "This file is not a valid Zevaro backup copy."},
      {"other archive version", [&] { return Upload(BackupOf(TJson{{"magic", "ZEVARO_BACKUP_ARCHIVE_V2"}})); }, 422,
       "Unsupported backup archive version."},
      {"another application's archive",
       [&] {
         TJson archive = ArchiveWith(TJson::array({FileEntry("zevaro_customers.json", "json", customers)}));
         archive["appSlug"] = " Zevaro-POS ";
         return Upload(BackupOf(archive));
       },
       422, "This backup belongs to 'zevaro-pos' and cannot be restored into 'zevaro-gym-fit'."},
      {"files not a list", [&] { return Upload(BackupOf(ArchiveWith(TJson::object()))); }, 422,
       "Backup archive contains no restorable files."},
      {"a digest that does not match, after good entries",
       [&] {
         return Upload(BackupOf(ArchiveWith(TJson::array(
             {FileEntry("zevaro_business.json", "json", "{}"), FileEntry("gym_fit.sqlite3", "sqlite", good),
              wrong_digest}))));
       },
       422, "Backup file appears damaged or incomplete (zevaro_customers.json)."},
      {"a size that does not match", [&] { return Upload(BackupOf(ArchiveWith(TJson::array({wrong_size})))); }, 422,
       "Backup file appears damaged or incomplete (zevaro_customers.json)."},
      {"entry data not Base64",
       [&] {
         return Upload(BackupOf(ArchiveWith(
             TJson::array({{{"name", "zevaro_customers.json"}, {"kind", "json"}, {"dataBase64", "Q"}}}))));
       },
       422, damaged + "zevaro_customers.json)."},
      {"an entry declaring a gigabyte",
       [&] {
         return Upload(BackupOf(ArchiveWith(TJson::array(
             {{{"name", "gym_fit.sqlite3"}, {"kind", "sqlite"}, {"size", 1LL << 30}, {"dataBase64", "AAAA"}}}))));
       },
       422, damaged + "gym_fit.sqlite3)."},
      {"an entry whose Base64 is over the limit",
       [&] { return Upload(BackupOf(ArchiveWith(TJson::array({FileEntry("gym_fit.sqlite3", "sqlite", good)})))); },
       422, damaged + "gym_fit.sqlite3).", true,
       [&](TBackupSizeLimits& limits) { limits.archive_file_bytes = good.size() - 1; }},
      {"a database of a few bytes",
       [&] { return Upload(BackupOf(ArchiveWith(TJson::array({FileEntry("gym_fit.sqlite3", "sqlite", "SQLite")})))); },
       500, could_not_restore + "Backup copy appears incomplete.", false},
      {"a database that is no SQLite file",
       [&] {
         return Upload(BackupOf(ArchiveWith(TJson::array({FileEntry("gym_fit.sqlite3", "", std::string(200, 'x'))}))));
       },
       500, could_not_restore + "Backup copy could not be opened.", false},
      {"a database damaged after its header",
       [&] {
         return Upload(BackupOf(ArchiveWith(TJson::array({FileEntry("gym_fit.sqlite3", "sqlite", sqlite_then_junk)}))));
       },
       500, could_not_restore + "file is not a database", false},
  };
  for (const auto& c : cases) {
    const std::string digest = DatabaseDigest();
    const auto files = DataFiles();
    const std::string customers_before = ReadText(DataFolder() / "zevaro_customers.json");
    TRestoreTarget target = Target();
    if (c.limits) c.limits(target.limits);
    const TRestoreReply reply = RestoreBackup(c.request(), target);
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_EQ(Body(reply), (TJson{{"ok", false}, {"error", c.error}})) << c.what;
    EXPECT_EQ(DatabaseDigest(), digest) << c.what;
    if (c.before_any_write) {
      EXPECT_EQ(DataFiles(), files) << c.what;
      EXPECT_EQ(ReadText(DataFolder() / "zevaro_customers.json"), customers_before) << c.what;
    }
  }
  TMemberRecord member;
  EXPECT_TRUE(Db().FindMember("Amina Otieno", member));
}

TEST_F(BackupRestoreTest, EntryNamesNeverLeaveTheDataFolder) {
  const std::string outside = (dir_.Path() / "absolute.json").string();
  const TJson archive = ArchiveWith(TJson::array({
      FileEntry("../escape.json", "json", "{}"),
      FileEntry("sub/inner.json", "json", "{}"),
      FileEntry(outside, "json", "{}"),
      FileEntry("..\\windows.json", "json", "{}"),
      FileEntry(std::string("nul\0.json", 9), "json", "{}"),
      FileEntry("..", "sqlite", "{}"),
      FileEntry("zevaro_customers.json", "json", "[]"),
  }));
  const auto files_before = DataFiles();
  const TRestoreReply reply = RestoreBackup(Upload(BackupOf(archive)), Target());
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.restored_files, 1);
  auto expected = files_before;
  expected.insert("zevaro_customers.json");
  EXPECT_EQ(DataFiles(), expected);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "escape.json"));
  EXPECT_FALSE(std::filesystem::exists(outside));
}

TEST_F(BackupRestoreTest, WaitsForTheClubLockSoNoRequestReadsAHalfRestoredDatabase) {
  const TMemberRecord amina = Register("Amina Otieno", AddPlan());
  const std::string backup = BackupFile();
  Exec("DELETE FROM members;");
  const std::string digest = DatabaseDigest();

  std::unique_lock<std::mutex> club(club_lock_);
  std::atomic<bool> done{false};
  TRestoreReply reply;
  std::thread restore([&] {
    reply = RestoreBackup(Upload(backup), Target());
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done);
  EXPECT_EQ(DatabaseDigest(), digest);
  club.unlock();
  restore.join();
  ASSERT_EQ(reply.status, 200) << reply.body;
  TMemberRecord member;
  EXPECT_TRUE(Db().GetMember(amina.id, member));
}

TEST_F(BackupRestoreTest, TablesTheBackupLacksKeepTheirRows) {
  const int plan = AddPlan();
  Register("Amina Otieno", plan);
  const std::string older = ChangedDatabaseBytes("DROP TABLE audit_trail; UPDATE members SET full_name = 'Old Name';");
  Register("Brian Kip", plan);
  const auto audit_rows = [&] {
    auto count = Db().OpenQuery("SELECT COUNT(*) AS n FROM audit_trail;");
    EXPECT_TRUE(count.executeStep());
    return count.getColumn("n").getInt();
  };
  const int rows_before = audit_rows();
  ASSERT_GT(rows_before, 0);

  const TRestoreReply reply =
      RestoreBackup(Upload(BackupOf(ArchiveWith(TJson::array({FileEntry("gym_fit.sqlite3", "sqlite", older)})))),
                    Target());
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(audit_rows(), rows_before);
  auto names = Db().OpenQuery("SELECT group_concat(full_name) AS names FROM members;");
  ASSERT_TRUE(names.executeStep());
  EXPECT_EQ(names.getColumn("names").getString(), "Old Name");
}

TEST_F(BackupRestoreTest, ABackupWhoseTablesDoNotFitIsCopiedWholeAndServedAtOnce) {
  const TMemberRecord amina = Register("Amina Otieno", AddPlan());
  const std::string mismatched = ChangedDatabaseBytes(
      "CREATE TABLE legacy_notes (note TEXT); INSERT INTO legacy_notes VALUES ('kept'); "
      "UPDATE members SET full_name = 'From Backup';");
  Register("Brian Kip", amina.plan_id);

  const TRestoreReply reply =
      RestoreBackup(Upload(BackupOf(ArchiveWith(TJson::array({FileEntry("gym_fit.sqlite3", "sqlite", mismatched)})))),
                    Target());
  ASSERT_EQ(reply.status, 200) << reply.body;
  TMemberRecord member;
  ASSERT_TRUE(Db().GetMember(amina.id, member));
  EXPECT_EQ(member.full_name, "From Backup");
  auto legacy = Db().OpenQuery("SELECT note FROM legacy_notes;");
  ASSERT_TRUE(legacy.executeStep());
  EXPECT_EQ(legacy.getColumn(0).getString(), "kept");
  legacy.reset();
  auto mode = Db().OpenQuery("PRAGMA journal_mode;");
  ASSERT_TRUE(mode.executeStep());
  EXPECT_EQ(mode.getColumn(0).getString(), "wal");
  mode.reset();
  EXPECT_EQ(Register("After Restore", amina.plan_id).full_name, "After Restore");
}

// The table copy changes how the store's connection keeps temporary data and frees pages; whichever way the
// restore goes, the connection afterwards works as the store set it up.
TEST_F(BackupRestoreTest, TheStoreConnectionKeepsItsSettingsAfterARestore) {
  const int plan = AddPlan();
  Register("Amina Otieno", plan);
  const auto settings = [&] {
    std::string read;
    for (const char* pragma : {"PRAGMA temp_store;", "PRAGMA secure_delete;", "PRAGMA cache_size;"}) {
      auto value = Db().OpenQuery(pragma);
      EXPECT_TRUE(value.executeStep()) << pragma;
      read += std::string(pragma) + " " + value.getColumn(0).getString() + "\n";
    }
    return read;
  };
  const std::string before = settings();
  const struct {
    const char* name;
    std::string database;
  } backups[] = {
      {"tables that fit", ChangedDatabaseBytes("UPDATE members SET full_name = 'Fits';")},
      {"tables that do not fit", ChangedDatabaseBytes("CREATE TABLE legacy_notes (note TEXT);")},
  };
  for (const auto& backup : backups) {
    const TRestoreReply reply = RestoreBackup(
        Upload(BackupOf(ArchiveWith(TJson::array({FileEntry("gym_fit.sqlite3", "sqlite", backup.database)})))),
        Target());
    ASSERT_EQ(reply.status, 200) << backup.name << ": " << reply.body;
    EXPECT_EQ(settings(), before) << backup.name;
  }
}

}  // namespace
