// The backup routes against the real server: a clock the test moves (so the schedule and the file names
// are known), a PATH holding only the programs a test puts there (no desktop notifier, a stand-in folder
// chooser), a home folder of the test's own for the cloud-drive folders, and helpers for the club's
// members, the backup files and the stored configuration.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "backup/club_rows.h"
#include "backup/database_digest.h"
#include "store/gym_fit_db.h"
#include "suite/backup/backup_codec.h"
#include "suite/services/local_time.h"
#include "suite/services/zevaro_manager.h"
#include "suite_server_fixture.h"
#include "support/environment_override.h"

class BackupRoutesTest : public SuiteServerTest {
 protected:
  static constexpr const char* kPassword = "front-desk-backup-9";
  static constexpr std::int64_t kStart = 1767261600;  // a Thursday morning in January 2026

  // Set before the server starts, and kept until it has stopped.
  BackupRoutesTest() {
    std::filesystem::create_directories(Bin());
    std::filesystem::create_directories(Home());
    environment_.Set("PATH", Bin().string());
    environment_.Set("HOME", Home().string());
    environment_.Set("OneDrive", (Home() / "OneDrive").string());
    environment_.Set("OneDriveCommercial", std::nullopt);
  }

  void SetUp() override {
    SuiteServerTest::SetUp();
    Manager().SetClock([this] { return now_.load(); });
  }

  void MoveClockTo(std::int64_t unix_seconds) { now_.store(unix_seconds); }
  std::int64_t Now() const { return now_.load(); }
  // The name a backup made now is given.
  std::string BackupNameNow() const {
    return "zevaro-gym-fit_" + LocalTimeText(Now(), "%Y%m%d_%H%M%S") + ".zvrbkp";
  }

  std::filesystem::path Bin() const { return tools_.Path() / "bin"; }
  std::filesystem::path Home() const { return tools_.Path() / "home"; }
  std::filesystem::path DeviceFolder() const { return AppDir() / "backups"; }
  std::filesystem::path DbPath() const { return AppDir() / "data" / "gym_fit.sqlite3"; }
  std::filesystem::path ConfigPath() const { return AppDir() / "data" / "zevaro_backup_config.json"; }

  TCallReply RunNow(const TJson& body) { return Call("POST", "/api/zevaro/backup/run-now", body.dump()); }
  TJson Status() {
    const TCallReply reply = Call("GET", "/api/zevaro/backup/status");
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.Json();
  }
  TJson StoredConfig() const { return LoadJsonObjectFile(ConfigPath()).value_or(TJson::object()); }
  TJson Notifications() const { return LoadJsonArrayFile(AppDir() / "data" / "zevaro_notifications.json"); }

  static std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::set<std::string> FilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Club members, changed through the store while no request is in flight.
  int AddPlan() { return AddMonthlyPlan(Db()); }
  int Register(const std::string& name, int plan_id) { return RegisterClubMember(Db(), name, plan_id).id; }
  // Members are never deleted by the club's own operations; this one goes behind the store's back.
  void DeleteMember(int id) { Db().OpenQuery("DELETE FROM members WHERE id = " + std::to_string(id) + ";").exec(); }
  // The member list as the desk sees it, through the server.
  std::string MemberList() {
    const TCallReply reply = Call("GET", "/api/members");
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.body;
  }
  std::string Digest() const { return DatabaseDigest(DbPath()); }

  // A stand-in program on PATH: a shell script of shell built-ins and absolute paths.
  void InstallTool(const std::string& name, const std::string& script) const {
    const std::filesystem::path path = Bin() / name;
    std::ofstream(path) << "#!/bin/sh\n" << script;
    chmod(path.c_str(), 0700);
  }

 private:
  TTempDir tools_;
  TEnvironmentOverride environment_;
  std::atomic<std::int64_t> now_{kStart};
};
