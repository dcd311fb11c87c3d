// Folds the write-ahead log back into the database file from a background thread, so that no desk
// request pays for a checkpoint inside its own commit.
#pragma once

#include <SQLiteCpp/Database.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TWalCheckpointer {
 public:
  // Opens its own connection to the database at db_path; the store's connection keeps every write.
  explicit TWalCheckpointer(const std::string& db_path,
                            std::chrono::milliseconds interval = std::chrono::milliseconds(1000));
  ~TWalCheckpointer();  // stops and joins the thread, then closes its connection
  TWalCheckpointer(const TWalCheckpointer&) = delete;
  TWalCheckpointer& operator=(const TWalCheckpointer&) = delete;

 private:
  void Run();

  SQLite::Database connection_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};
