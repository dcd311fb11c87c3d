// A raw SQLite connection closed when the scope ends, for the backup subsystem's own short-lived connections
// (snapshots and restore copies), which need the online backup interface SQLiteCpp does not offer.
#pragma once

#include <sqlite3.h>

#include <filesystem>

class TSqliteHandle {
 public:
  // flags as for sqlite3_open_v2; Ok() tells whether the open succeeded.
  TSqliteHandle(const std::filesystem::path& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) Close();
  }
  ~TSqliteHandle() { Close(); }
  TSqliteHandle(const TSqliteHandle&) = delete;
  TSqliteHandle& operator=(const TSqliteHandle&) = delete;

  bool Ok() const { return db_ != nullptr; }
  sqlite3* Get() const { return db_; }
  void Close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Removes a database file and the side files SQLite may have left beside it.
inline void RemoveDatabaseFiles(const std::filesystem::path& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::remove(path.string() + suffix, ignored);
  }
}
