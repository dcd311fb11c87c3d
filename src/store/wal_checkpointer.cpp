#include "store/wal_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// Opening may meet the desk's first-run writes; a few seconds covers a slow disk.
constexpr int kSetUpWaitMs = 5000;
// How long a cut-back waits for the desk's readers. It holds the write lock meanwhile, so it is kept short:
// a desk write arriving then waits this long at most, and a cut-back that gives up is tried again later.
constexpr int kDeskWaitMs = 200;
// Past this many frames the log is made to start over (about 4 MiB of 4 KiB pages, the log file's size limit,
// and SQLite's own automatic checkpoint point): the desk's commit wakes the thread at once.
constexpr int kRestartFrames = 1000;
// The log the desk's own commits never let grow past, should the background thread fall behind: past it the
// committing request folds the log in itself, as SQLite's own automatic checkpoint would (about 40 MiB).
constexpr int kBackstopFrames = 10000;

std::int64_t Ticks(Clock::time_point when) { return when.time_since_epoch().count(); }

}  // namespace

TWalCheckpointer::TWalCheckpointer(SQLite::Database& desk, const std::string& db_path, TWalCheckpointTiming timing)
    : desk_(desk),
      db_path_(db_path),
      connection_(db_path, SQLite::OPEN_READWRITE),
      timing_(timing),
      last_write_ticks_(Ticks(Clock::now())) {
  sqlite3_busy_timeout(connection_.getHandle(), kSetUpWaitMs);
  // A connection that has never read the database has not opened its log either, and a checkpoint on it
  // does nothing at all: the journal mode and a read of the schema open it.
  const std::string mode = connection_.execAndGet("PRAGMA journal_mode=WAL;").getString();
  if (mode != "wal") {
    throw std::runtime_error("the checkpoint connection sees journal mode \"" + mode + "\" instead of \"wal\"");
  }
  connection_.execAndGet("SELECT COUNT(*) FROM sqlite_master;");
  sqlite3_busy_timeout(connection_.getHandle(), kDeskWaitMs);
  thread_ = std::thread([this] { Run(); });
  // Last, once nothing here can throw any more. The hook takes the place of SQLite's automatic checkpoint
  // on the desk's connection.
  sqlite3_wal_hook(desk_.getHandle(), &TWalCheckpointer::OnDeskCommit, this);
}

TWalCheckpointer::~TWalCheckpointer() {
  sqlite3_wal_hook(desk_.getHandle(), nullptr, nullptr);
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

int TWalCheckpointer::OnDeskCommit(void* self, sqlite3* desk, const char* database, int log_frames) {
  auto& checkpointer = *static_cast<TWalCheckpointer*>(self);
  checkpointer.last_write_ticks_.store(Ticks(Clock::now()), std::memory_order_relaxed);
  if (log_frames >= kRestartFrames && !checkpointer.restart_wanted_.load(std::memory_order_relaxed)) {
    {
      std::lock_guard<std::mutex> guard(checkpointer.mutex_);
      checkpointer.restart_wanted_ = true;
    }
    checkpointer.wake_.notify_one();
  }
  if (log_frames >= kBackstopFrames) {
    sqlite3_wal_checkpoint_v2(desk, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  return SQLITE_OK;
}

void TWalCheckpointer::Run() {
  int frames_before = 0;
  bool restart_due = false;
  // When the log was last seen to change: writes of another connection to the same file count as activity.
  Clock::time_point log_changed{};
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, timing_.interval, [this] { return stopping_ || restart_wanted_.load(); });
    if (stopping_) break;
    restart_wanted_ = false;
    lock.unlock();
    // PASSIVE never waits for the desk's reads or writes; whatever it cannot copy now it copies next time.
    int frames = Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    const Clock::time_point now = Clock::now();
    if (frames >= 0 && frames != frames_before) {
      log_changed = now;
      restart_due = frames >= kRestartFrames;
    }
    if (frames >= 0) frames_before = frames;
    if (restart_due) {
      // A desk that never pauses never lets the log start over by itself: the next commit restarts it only
      // when every frame was copied before that commit began. RESTART holds new writes back for the short
      // copy of what PASSIVE left, so the next commit starts the log from its beginning and cuts the file to
      // its size limit.
      restart_due = Checkpoint(SQLITE_CHECKPOINT_RESTART) < 0;
    }
    const Clock::time_point last_write =
        std::max(Clock::time_point(Clock::duration(last_write_ticks_.load(std::memory_order_relaxed))),
                 log_changed);
    if (frames > 0 && now - last_write >= timing_.idle_delay) {
      // A quiet desk: empty the file too, so a busy hour's log does not sit on the disk until closing.
      if (Checkpoint(SQLITE_CHECKPOINT_TRUNCATE) == 0) frames_before = 0;
    }
    lock.lock();
  }
}

int TWalCheckpointer::Checkpoint(int mode) {
  int log_frames = -1;
  int copied_frames = -1;
  const int rc =
      sqlite3_wal_checkpoint_v2(connection_.getHandle(), nullptr, mode, &log_frames, &copied_frames);
  // The desk is reading or writing: the next round tries again.
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return -1;
  if (rc != SQLITE_OK) {
    Report(std::string("the checkpoint failed: ") + sqlite3_errmsg(connection_.getHandle()));
    return -1;
  }
  if (log_frames < 0) {
    // The checkpoint ran on a connection without its log open, which copies nothing: read again to open it.
    Report("the checkpoint connection does not see the write-ahead log; reading the database to open it");
    try {
      connection_.execAndGet("SELECT COUNT(*) FROM sqlite_master;");
    } catch (const SQLite::Exception& error) {
      Report(std::string("the checkpoint connection cannot read the database: ") + error.what());
    }
    return -1;
  }
  last_problem_.clear();
  return log_frames;
}

void TWalCheckpointer::Report(const std::string& problem) {
  if (problem == last_problem_) return;
  last_problem_ = problem;
  std::fprintf(stderr, "zevaro-fit: background checkpoint of %s: %s\n", db_path_.c_str(), problem.c_str());
}

bool TWalCheckpointer::TruncateLog(SQLite::Database& connection, const std::string& occasion) {
  int log_frames = -1;
  int copied_frames = -1;
  const int rc = sqlite3_wal_checkpoint_v2(connection.getHandle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log_frames,
                                           &copied_frames);
  if (rc == SQLITE_OK && log_frames == 0) return true;
  std::fprintf(stderr,
               "zevaro-fit: cannot fold the write-ahead log of %s into the database %s: %s (%d of %d frames "
               "copied)\n",
               connection.getFilename().c_str(), occasion.c_str(), sqlite3_errstr(rc), copied_frames, log_frames);
  return false;
}
