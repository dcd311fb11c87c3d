#include "store/wal_checkpointer.h"

#include <sqlite3.h>

#include <cstdio>

TWalCheckpointer::TWalCheckpointer(const std::string& db_path, std::chrono::milliseconds interval)
    : connection_(db_path, SQLite::OPEN_READWRITE), interval_(interval) {
  sqlite3_busy_timeout(connection_.getHandle(), 5000);
  thread_ = std::thread([this] { Run(); });
}

TWalCheckpointer::~TWalCheckpointer() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TWalCheckpointer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    lock.unlock();
    // PASSIVE never waits for the desk's reads or writes; whatever it cannot copy now it copies next time.
    const int rc = sqlite3_wal_checkpoint_v2(connection_.getHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                             nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
      std::fprintf(stderr, "zevaro-fit: background checkpoint failed: %s\n", sqlite3_errstr(rc));
    }
    lock.lock();
  }
}
