// seed_club: fills a new club database with a large seeded club (see club_seed.h), for trying the program
// or its interface at the size of a busy club. It refuses a database that already holds club rows, and a
// data folder a running copy of the program holds.
//
// Usage: seed_club --db PATH [--members N] [--checkins N] [--payments N]
//        (defaults 50000 members, 500000 check-ins, 500000 payments)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "club_seed.h"
#include "club_size_flags.h"
#include "platform/folder_lock.h"
#include "platform/owner_only_files.h"
#include "store/gym_fit_db.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: seed_club --db PATH [--members N] [--checkins N] [--payments N]\n"
    "Creates the club database at PATH (an app folder's data/gym_fit.sqlite3) and fills it with a seeded club.\n"
    "Defaults: 50000 members, 500000 check-ins, 500000 payments. An existing database must hold no club rows.\n";
// Every table a club writes rows into; the settings row alone is what a first run of the program leaves.
constexpr const char* kClubTables[] = {"members", "checkins", "payments", "plans", "trainers", "pt_sessions"};

struct TSeedOptions {
  std::string db_path;
  TClubSize size{50000, 500000, 500000};
  bool show_help = false;
};

bool ParseOptions(const std::vector<std::string>& args, TSeedOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      options.show_help = true;
      return true;
    }
    if (i + 1 >= args.size()) {
      error = "unknown option or missing value: " + name;
      return false;
    }
    const std::string& value = args[++i];
    bool valid = true;
    if (name == "--db") {
      options.db_path = value;
      valid = !value.empty();
    } else if (const TClubSizeFlag size = ReadClubSizeFlag(name, value, options.size);
               size != TClubSizeFlag::kNotASizeFlag) {
      valid = size == TClubSizeFlag::kRead;
    } else {
      error = "unknown option: " + name;
      return false;
    }
    if (!valid) {
      error = "not a valid value for " + name + ": " + value;
      return false;
    }
  }
  if (options.db_path.empty()) {
    error = "--db PATH is required";
    return false;
  }
  return true;
}

long long CountRows(SQLite::Database& db, const std::string& sql) {
  SQLite::Statement query(db, sql);
  return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

// Empty when the file is missing or holds no row in any club table. An unreadable file is not empty:
// seeding must never write over something it cannot see into.
bool HoldsClubRows(const std::string& path, std::string& what) {
  std::error_code error;
  if (!fs::exists(path, error) || fs::file_size(path, error) == 0) return false;
  try {
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    for (const char* table : kClubTables) {
      if (CountRows(db, std::string("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '") +
                            table + "';") == 0)
        continue;
      const long long rows = CountRows(db, std::string("SELECT COUNT(*) FROM ") + table + ";");
      if (rows > 0) {
        what = std::to_string(rows) + " rows in " + table;
        return true;
      }
    }
  } catch (const std::exception& failure) {
    what = std::string("cannot read it: ") + failure.what();
    return true;
  }
  return false;
}

void PrintClub(TGymFitDB& db) {
  const auto count = [&db](const std::string& sql) {
    SQLite::Statement query = db.OpenQuery(sql);
    if (query.getBindParameterCount() > 0) query.bind(":today", TGymFitDB::TodayStr());
    return query.executeStep() ? query.getColumn(0).getInt64() : 0LL;
  };
  std::string statuses;
  SQLite::Statement by_status =
      db.OpenQuery("SELECT status, COUNT(*) AS n FROM members GROUP BY status ORDER BY status;");
  while (by_status.executeStep())
    statuses += (statuses.empty() ? "" : ", ") + by_status.getColumn(0).getString() + " " +
                std::to_string(by_status.getColumn(1).getInt64());
  std::printf("members    %8lld  (%s)\n", count("SELECT COUNT(*) FROM members;"),
              statuses.c_str());
  std::printf("check-ins  %8lld  (%lld today)\n", count("SELECT COUNT(*) FROM checkins;"),
              count("SELECT COUNT(*) FROM checkins WHERE substr(checkin_time, 1, 10) = :today;"));
  std::printf("payments   %8lld  (%lld today)\n", count("SELECT COUNT(*) FROM payments;"),
              count("SELECT COUNT(*) FROM payments WHERE substr(created_at, 1, 10) = :today;"));
  std::printf("plans %lld, trainers %lld, PT sessions %lld\n", count("SELECT COUNT(*) FROM plans;"),
              count("SELECT COUNT(*) FROM trainers;"),
              count("SELECT COUNT(*) FROM pt_sessions;"));
}

int Seed(const TSeedOptions& options) {
  const fs::path db_path = fs::absolute(options.db_path);
  std::error_code error;
  fs::create_directories(db_path.parent_path(), error);
  if (error) {
    std::cerr << "seed_club: cannot create " << db_path.parent_path().string() << ": " << error.message() << "\n";
    return 1;
  }
  // The lock the program holds on its data folder while it runs (data/.zevaro.lock beside the database).
  TFolderLock lock((db_path.parent_path() / ".zevaro.lock").string());
  if (lock.State() != TFolderLock::TState::kHeld) {
    std::cerr << "seed_club: " << db_path.parent_path().string()
              << (lock.State() == TFolderLock::TState::kInUse ? " is in use by a running copy of Zevaro Fit"
                                                               : ": " + lock.Error())
              << "\n";
    return 1;
  }
  std::string what;
  if (HoldsClubRows(db_path.string(), what)) {
    std::cerr << "seed_club: refusing to seed over " << db_path.string() << ", which already holds a club (" << what
              << ")\n";
    return 1;
  }

  const auto start = std::chrono::steady_clock::now();
  {
    // Opened by the store itself, so the schema, settings and connection tuning are the program's own.
    TGymFitDB db(db_path.string());
    SeedClub(db, options.size);
    std::printf("seeded %s\n", db_path.string().c_str());
    PrintClub(db);
  }  // closing folds the write-ahead log into the file, part of the time a seeding takes
  std::printf("took %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  MakeNewFilesOwnerOnly();
  TSeedOptions options;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "seed_club: " << error << "\n" << kUsage;
    return 2;
  }
  if (options.show_help) {
    std::cout << kUsage;
    return 0;
  }
  try {
    return Seed(options);
  } catch (const std::exception& failure) {
    std::cerr << "seed_club: seeding failed: " << failure.what() << "\n";
    return 1;
  }
}
