// The service's one SQLite database in the data folder: rooms and their queued actions, the vault's index
// (the backups themselves are files), tickets and error reports. One connection, used by one request at a
// time under Mutex(); requests are short, and SQLite would serialise the writes anyway.
#pragma once

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <mutex>

class TVendorDatabase {
 public:
  // Opens or creates data_dir/vendor.sqlite and its tables. Throws when it cannot.
  explicit TVendorDatabase(const std::filesystem::path& data_dir);

  std::mutex& Mutex() { return mutex_; }
  // Only while holding Mutex().
  SQLite::Database& Db() { return db_; }

 private:
  std::mutex mutex_;
  SQLite::Database db_;
};
