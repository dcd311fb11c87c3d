#include "suite/backup/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "suite/backup/archive_files.h"
#include "support/temp_dir.h"

namespace {

TEST(BackupFilesTest, SafeWriteReplacesWholeOwnerOnlyAndLeavesNothingBeside) {
  TTempDir dir;
  const auto path = dir.Path() / "backups" / "nested" / "copy.zvrbkp";
  std::string error;
  ASSERT_TRUE(WriteFileSafely(path, "first", error)) << error;
  ASSERT_TRUE(WriteFileSafely(path, std::string("second\0bytes", 12), error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, std::string("second\0bytes", 12));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(BackupFilesTest, SafeWriteNamesTheFolderItCannotMake) {
  TTempDir dir;
  std::ofstream(dir.Path() / "plain-file") << "x";
  std::string error;
  EXPECT_FALSE(WriteFileSafely(dir.Path() / "plain-file" / "sub" / "a.json", "{}", error));
  EXPECT_EQ(error, "Could not create directory: " + (dir.Path() / "plain-file" / "sub").string());
}

TEST(BackupFilesTest, ReadRefusesMissingFoldersAndFilesOverTheLimitBeforeReading) {
  TTempDir dir;
  std::ofstream(dir.Path() / "ten") << "0123456789";
  std::string bytes = "left over";
  EXPECT_FALSE(ReadFileBytes(dir.Path() / "missing", bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(ReadFileBytes(dir.Path(), bytes));
  EXPECT_FALSE(ReadFileBytes(dir.Path() / "ten", bytes, 9));
  ASSERT_TRUE(ReadFileBytes(dir.Path() / "ten", bytes, 10));
  EXPECT_EQ(bytes, "0123456789");
}

struct TNameCase {
  std::string raw;
  std::optional<std::string> name;
};

TEST(BackupFilesTest, ArchiveNamesNeverLeadOutOfTheDataFolder) {
  const TNameCase cases[] = {
      {"gym_fit.sqlite3", "gym_fit.sqlite3"},
      {"  Zevaro_Customers.json ", "Zevaro_Customers.json"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"../escape.json", std::nullopt},
      {"a..b.json", std::nullopt},
      {"sub/inner.json", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"C:\\data\\gym_fit.sqlite3", std::nullopt},
      {"..\\escape.json", std::nullopt},
      {std::string("gym_fit.sqlite3\0.json", 20), std::nullopt},
      {std::string("zevaro_customers.json\0", 22), std::nullopt},  // a NUL that trimming would drop
  };
  for (const auto& c : cases) EXPECT_EQ(ArchiveEntryFileName(c.raw), c.name) << c.raw;
}

}  // namespace
