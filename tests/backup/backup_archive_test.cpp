/*
 * Fills a data folder with a live database, one settings file that belongs in a backup and several
 * files that do not, then packs it and takes the archive apart again. The entries are decoded from
 * Base64 and their sizes and hashes are compared with the decoded bytes. Finally the packed
 * database is written out elsewhere and queried, which shows that it works without the files it
 * came from.
 */
#include "suite/backup/backup_archive.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <fstream>
#include <regex>

#include "backup/backup_fixture.h"

namespace {

using BackupArchiveTest = BackupFixture;

// The temporary stream closes at the end of the statement, so the file is complete before anyone
// reads it. Binary mode keeps line ends and database bytes unchanged.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(BackupArchiveTest, PacksTheDatabaseAndDataFilesOnly) {
  Register("Amina Otieno", AddPlan());
  WriteText(DataFolder() / "gym_fit.sqlite3-wal.bak", "old");
  WriteText(DataFolder() / "gym_fit.sqlite3.pre_restore.bak", "safety copy");
  // Must stay out of the archive, since it holds the passphrase itself.
  WriteText(DataFolder() / "zevaro_backup_config.json", R"({"passphrase":"secret"})");
  WriteText(DataFolder() / "zevaro_notifications.json", "[]");
  WriteText(DataFolder() / "zevaro_integrations.json", R"({"smsProvider":"mspace"})");
  WriteText(DataFolder() / "readme.txt", "text");
  // A directory with a matching extension, which must not be taken for a data file.
  std::filesystem::create_directories(DataFolder() / "folder.json");
  // The setup needs the write-ahead log to be present: recent changes may sit there, so copying
  // the main file alone could miss the member.
  ASSERT_TRUE(std::filesystem::exists(DataFolder() / "gym_fit.sqlite3-wal"));

  const TPackedArchive packed = PackBackupArchive(Source());
  const TJson archive = TJson::parse(packed.json);
  EXPECT_EQ(packed.file_count, 2);
  std::vector<std::string> keys;
  // The expected order is not alphabetical, so this checks the order in which the document was
  // written.
  for (const auto& [key, value] : archive.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"magic", "appSlug", "appName", "version", "createdAt", "machineId",
                                            "files"}));
  EXPECT_EQ(archive["magic"], "ZEVARO_BACKUP_ARCHIVE_V1");
  EXPECT_EQ(archive["appSlug"], kTestSlug);
  EXPECT_EQ(archive["version"], "1.2.0");
  EXPECT_TRUE(std::regex_match(archive["createdAt"].get<std::string>(),
                               std::regex("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}")));
  EXPECT_EQ(archive["machineId"], "machine-1");

  std::map<std::string, TJson> entries;
  // Looked up by name because the order of the files is not part of the check.
  for (const TJson& entry : archive["files"]) entries[entry["name"]] = entry;
  ASSERT_EQ(entries.size(), 2u);
  const TJson& integrations = entries.at("zevaro_integrations.json");
  EXPECT_EQ(integrations["kind"], "json");
  std::string bytes;
  ASSERT_TRUE(DecodeBase64Text(integrations["dataBase64"].get<std::string>(), bytes));
  EXPECT_EQ(bytes, R"({"smsProvider":"mspace"})");
  // The size is that of the decoded file, not of its longer Base64 text.
  EXPECT_EQ(integrations["size"], bytes.size());
  EXPECT_EQ(integrations["sha256"], Sha256Hex(bytes));

  // The database is a whole, consistent copy: its own file, opened alone, has the member.
  const TJson& database = entries.at("gym_fit.sqlite3");
  EXPECT_EQ(database["kind"], "sqlite");
  ASSERT_TRUE(DecodeBase64Text(database["dataBase64"].get<std::string>(), bytes));
  EXPECT_EQ(database["size"], bytes.size());
  EXPECT_EQ(database["sha256"], Sha256Hex(bytes));
  const auto copy = dir_.Path() / "copy.sqlite3";
  WriteText(copy, bytes);
  SQLite::Database opened(copy.string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(opened.execAndGet("SELECT full_name FROM members;").getString(), "Amina Otieno");
}

}  // namespace
