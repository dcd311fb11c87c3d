// Keeps the write-ahead log bounded from a background thread: folds the log back into the database file
// regularly, so that no desk request pays for a checkpoint inside its own commit, makes a long log start over
// even while the desk never pauses, and cuts the log file back to nothing once the desk has gone quiet.
#pragma once

#include <SQLiteCpp/Database.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct TWalCheckpointTiming {
  // How often the log is folded in while the desk keeps writing.
  std::chrono::milliseconds interval{1000};
  // How long the desk must go without a write before the log file is cut back to nothing.
  std::chrono::milliseconds idle_delay{5000};
};

class TWalCheckpointer {
 public:
  // Opens a second connection to the database at db_path for the checkpoints and watches the commits of
  // desk, the store's own connection, which must outlive this object. Throws when the second connection
  // cannot be opened or does not see the database in write-ahead-log mode.
  TWalCheckpointer(SQLite::Database& desk, const std::string& db_path, TWalCheckpointTiming timing = {});
  // Stops watching the desk's commits, stops and joins the thread, then closes its connection.
  ~TWalCheckpointer();
  TWalCheckpointer(const TWalCheckpointer&) = delete;
  TWalCheckpointer& operator=(const TWalCheckpointer&) = delete;

  // Copies every frame of the log into the database file and empties the log file, waiting for the
  // connection's busy timeout at most. False (and a line on stderr naming the occasion) when readers or
  // a writer kept it from finishing.
  static bool TruncateLog(SQLite::Database& connection, const std::string& occasion);

 private:
  // SQLite's write-ahead-log hook: runs on the desk's thread right after each of its commits.
  static int OnDeskCommit(void* self, sqlite3* desk, const char* database, int log_frames);
  void Run();
  // One checkpoint; the frames left in the log afterwards, or -1 when it did not run to the end.
  int Checkpoint(int mode);
  void Report(const std::string& problem);

  SQLite::Database& desk_;
  const std::string db_path_;
  SQLite::Database connection_;
  const TWalCheckpointTiming timing_;
  // steady_clock ticks of the desk's latest commit; written by the desk's thread, read by this one.
  std::atomic<std::int64_t> last_write_ticks_;
  std::string last_problem_;  // the last line written to stderr, so a lasting fault is reported once
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  // Set by the desk's commit that finds the log long: the thread wakes before its interval is up.
  std::atomic<bool> restart_wanted_{false};
  std::thread thread_;
};
