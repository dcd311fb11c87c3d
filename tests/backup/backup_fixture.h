// A program folder with its data and updates folders, the club store open on data/gym_fit.sqlite3 as the
// running program holds it, and the club lock its users take; helpers to make backups of it and to tell
// whether anything in it changed.
#pragma once

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "backup/club_rows.h"
#include "backup/database_digest.h"
#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "suite/backup/backup_archive.h"
#include "suite/backup/backup_codec.h"
#include "suite/backup/backup_envelope.h"
#include "suite/backup/backup_restore.h"
#include "suite/backup/file_bytes.h"
#include "suite/services/json_data_file.h"
#include "suite/services/sha256_hex.h"
#include "support/temp_dir.h"

inline constexpr const char* kTestSlug = "zevaro-gym-fit";
inline constexpr const char* kTestPassword = "club-backup-pass";

class BackupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TClubClock::Freeze({2025, 6, 10, 9, 30, 0});
    std::filesystem::create_directories(UpdatesFolder());
    db_ = std::make_unique<TGymFitDB>(DbPath().string());
    live_ = std::make_unique<TLiveClubDatabase>(TLiveClubDatabase{*db_, club_lock_});
  }
  void TearDown() override {
    live_.reset();
    db_.reset();
    TClubClock::Release();
  }

  std::filesystem::path DataFolder() const { return dir_.Path() / "data"; }
  std::filesystem::path UpdatesFolder() const { return dir_.Path() / "updates"; }
  std::filesystem::path DbPath() const { return DataFolder() / "gym_fit.sqlite3"; }
  TGymFitDB& Db() { return *db_; }

  TArchiveSource Source() const {
    return {kTestSlug, "Zevaro Fit: Gym & Club", "machine-1", DataFolder(), UpdatesFolder()};
  }
  TRestoreTarget Target() {
    TRestoreTarget target;
    target.app_slug = kTestSlug;
    target.data_folder = DataFolder();
    target.temporary_folder = UpdatesFolder();
    target.files_lock = &files_lock_;
    target.live_database = live_.get();
    return target;
  }

  int AddPlan() { return AddMonthlyPlan(Db()); }
  TMemberRecord Register(const std::string& name, int plan_id) { return RegisterClubMember(Db(), name, plan_id); }
  // Rows the club's operations never delete, taken out behind the store's back.
  void Exec(const std::string& sql) { Db().OpenQuery(sql).exec(); }

  // The backup file of the data folder as it is now.
  std::string BackupFile(const std::string& password = kTestPassword) {
    return EncryptBackupText(PackBackupArchive(Source()).json, password);
  }
  static TJson Upload(const std::string& backup_file, const std::string& password = kTestPassword) {
    return {{"passphrase", password}, {"dataBase64", EncodeBase64Bytes(backup_file)}};
  }
  // A backup file around an archive written by hand.
  static std::string BackupOf(const TJson& archive) { return EncryptBackupText(archive.dump(), kTestPassword); }
  static TJson ArchiveWith(const TJson& files) {
    return {{"magic", "ZEVARO_BACKUP_ARCHIVE_V1"}, {"appSlug", kTestSlug}, {"createdAt", "2025-06-01 08:00:00"},
            {"version", "1.2.0"}, {"files", files}};
  }
  static TJson FileEntry(const std::string& name, const std::string& kind, const std::string& bytes) {
    return {{"name", name}, {"kind", kind}, {"size", bytes.size()}, {"sha256", Sha256Hex(bytes)},
            {"dataBase64", EncodeBase64Bytes(bytes)}};
  }

  // Everything the database holds, schema and rows, through a connection of its own.
  std::string DatabaseDigest() const { return ::DatabaseDigest(DbPath()); }
  // The names in the data folder.
  std::set<std::string> DataFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  TTempDir dir_;
  std::mutex club_lock_;
  std::recursive_mutex files_lock_;
  std::unique_ptr<TGymFitDB> db_;
  std::unique_ptr<TLiveClubDatabase> live_;
};
