/*
 * Checks that SnapshotDatabase delivers a whole, consistent SQLite database as a byte string, even
 * from a source in use. Each test starts with a fresh WAL-mode database whose connection stays
 * open in the fixture. A snapshot is judged by writing its bytes to a separate file and querying
 * that file. Failures must return false, and the temporary folder must end up empty.
 */
#include "suite/backup/database_snapshot.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "suite/backup/file_bytes.h"
#include "support/temp_dir.h"

namespace {

// Opens a snapshot's bytes as a database of its own.
std::unique_ptr<SQLite::Database> OpenBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // SQLite opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return std::make_unique<SQLite::Database>(path.string(), SQLite::OPEN_READONLY);
}

class DatabaseSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = std::make_unique<SQLite::Database>(Source().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // With automatic checkpoints off for this connection, its committed rows stay in the -wal
    // file, where a copy of the main file alone would miss them.
    source_->exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    source_->exec("CREATE TABLE ledger (id INTEGER PRIMARY KEY, amount INTEGER NOT NULL);");
  }
  std::filesystem::path Source() const { return dir_.Path() / "club.sqlite3"; }
  std::filesystem::path Temporary() const { return dir_.Path() / "updates"; }

  TTempDir dir_;
  std::unique_ptr<SQLite::Database> source_;
};

TEST_F(DatabaseSnapshotTest, HoldsWorkStillInTheWriteAheadLog) {
  source_->exec("INSERT INTO ledger (amount) VALUES (5), (7);");
  std::string bytes;
  ASSERT_TRUE(SnapshotDatabase(Source(), Temporary(), bytes));
  auto copy = OpenBytes(dir_.Path() / "copy.sqlite3", bytes);
  EXPECT_EQ(copy->execAndGet("SELECT SUM(amount) FROM ledger;").getInt(), 12);
  // The temporary copy is gone.
  EXPECT_TRUE(std::filesystem::is_empty(Temporary()));
}

TEST_F(DatabaseSnapshotTest, StaysConsistentWhileAnotherConnectionWrites) {
  // Every transaction of the writer adds +1 and -1: any consistent copy sums to zero and holds whole pairs.
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    SQLite::Database db(Source().string(), SQLite::OPEN_READWRITE);
    // SQLiteCpp throws when the database is busy, and an exception leaving the thread function
    // would end the whole test program, so the writer waits up to five seconds for the lock.
    db.exec("PRAGMA busy_timeout=5000;");
    while (!stop) db.exec("BEGIN IMMEDIATE; INSERT INTO ledger (amount) VALUES (1); INSERT INTO ledger (amount) "
                          "VALUES (-1); COMMIT;");
  });
  for (int i = 0; i < 20; ++i) {
    std::string bytes;
    ASSERT_TRUE(SnapshotDatabase(Source(), Temporary(), bytes));
    auto copy = OpenBytes(dir_.Path() / ("copy" + std::to_string(i) + ".sqlite3"), bytes);
    EXPECT_EQ(copy->execAndGet("PRAGMA integrity_check;").getString(), "ok");
    EXPECT_EQ(copy->execAndGet("SELECT COALESCE(SUM(amount), 0) FROM ledger;").getInt(), 0);
    // Half a transaction would leave an odd count: 7 rows give 1 here, 8 give 0.
    EXPECT_EQ(copy->execAndGet("SELECT COUNT(*) % 2 FROM ledger;").getInt(), 0);
  }
  stop = true;
  writer.join();
  // Rules out an idle writer, since an empty table would pass every check in the loop.
  EXPECT_GT(source_->execAndGet("SELECT COUNT(*) FROM ledger;").getInt(), 0);
}

TEST_F(DatabaseSnapshotTest, FailsForAMissingFileOrOneThatIsNoDatabase) {
  std::string bytes = "left over";
  EXPECT_FALSE(SnapshotDatabase(dir_.Path() / "missing.sqlite3", Temporary(), bytes));
  EXPECT_EQ(bytes, "");
  std::ofstream(dir_.Path() / "notes.db") << std::string(4096, 'x');
  EXPECT_FALSE(SnapshotDatabase(dir_.Path() / "notes.db", Temporary(), bytes));
  EXPECT_TRUE(std::filesystem::is_empty(Temporary()));
}

}  // namespace
