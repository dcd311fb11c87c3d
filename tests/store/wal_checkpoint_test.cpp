// The write-ahead log stays bounded: background checkpoints fold it into the database file while the desk
// writes, the file is cut back once the desk is quiet, and a crashed run's log is folded in at start-up.
// The checkpoint timing is shortened; every wait is a poll with a generous time-out, never a speed claim.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "store/connection_tuning.h"
#include "store/gym_fit_db.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr std::chrono::seconds kPatience{60};
constexpr milliseconds kNever{3'600'000};

class WalCheckpointTest : public testing::Test {
 protected:
  fs::path DbPath() const { return dir_.Path() / "data" / "gym_fit.sqlite3"; }

  void Open(TWalCheckpointTiming timing) { db_ = std::make_unique<TGymFitDB>(DbPath().string(), timing); }

  static std::uintmax_t WalSize(const fs::path& db_path) {
    std::error_code missing;
    const std::uintmax_t size = fs::file_size(db_path.string() + "-wal", missing);
    return missing ? 0 : size;
  }

  static bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
  }

  // The rows of table that the database file holds by itself: a copy of the file alone, without its log,
  // read as an unchanging file. Call while nothing writes to the database.
  int RowsInFileAlone(const fs::path& db_path, const std::string& table) {
    const fs::path copy = dir_.Path() / ("alone" + std::to_string(++copies_) + ".sqlite3");
    fs::copy_file(db_path, copy);
    SQLite::Database alone("file:" + copy.string() + "?immutable=1", SQLite::OPEN_READONLY | SQLite::OPEN_URI);
    return alone.execAndGet("SELECT COUNT(*) FROM " + table).getInt();
  }

  void CheckIn(const std::string& code) {
    TCheckinOutcome outcome;
    ASSERT_TRUE(db_->CheckInMember({0, code, "QR/NFC", false, "", "", "", ""}, outcome)) << outcome.message;
  }

  TTempDir dir_;
  std::unique_ptr<TGymFitDB> db_;
  int copies_ = 0;
};

TEST_F(WalCheckpointTest, QuietDeskCutsTheLogBackAndTheFileHoldsEveryCheckin) {
  Open({milliseconds(20), milliseconds(300)});
  int plan_id = 0;
  std::string error;
  ASSERT_TRUE(db_->SavePlan({0, "Monthly", "Membership", 30, 3000, 0, true}, plan_id, error));
  TMemberRecord member;
  TPaymentRecord payment;
  ASSERT_TRUE(db_->RegisterMember({"Amina", "0700", plan_id, "", "", "", "Cash", ""}, member, payment, error));
  constexpr int kCheckins = 3000;
  for (int i = 0; i < kCheckins; ++i) CheckIn(member.nfc_qr_code);

  ASSERT_TRUE(WaitFor([&] { return WalSize(DbPath()) == 0; }))
      << "the log still holds " << WalSize(DbPath()) << " bytes after the desk went quiet";
  EXPECT_EQ(RowsInFileAlone(DbPath(), "checkins"), kCheckins);
  EXPECT_EQ(RowsInFileAlone(DbPath(), "payments"), 1);
}

TEST_F(WalCheckpointTest, LongLogStartsOverWithinItsSizeLimitWhileTheDeskKeepsWriting) {
  // No quiet-desk cut-back here: only the background checkpoints can bring the file back, woken by their
  // interval or, with no interval to speak of, by the commit that made the log long.
  struct Case {
    const char* name;
    TWalCheckpointTiming timing;
    char logo_fill;  // each case writes a logo of its own: rewriting a row as it was writes no pages
  };
  for (const Case& c : {Case{"regular checkpoints", {milliseconds(20), kNever}, 'A'},
                        Case{"woken by the long log", {kNever, kNever}, 'B'}}) {
    SCOPED_TRACE(c.name);
    db_.reset();
    Open(c.timing);
    TGymSettings settings;
    db_->GetSettings(settings);
    // One commit larger than the limit; well under the size at which a commit folds the log in itself.
    settings.logo_data_uri = "data:image/png;base64," + std::string(6 * 1024 * 1024, c.logo_fill);
    std::string error;
    ASSERT_TRUE(db_->SaveSettings(settings, error)) << error;
    ASSERT_GT(WalSize(DbPath()), static_cast<std::uintmax_t>(kJournalSizeLimitBytes));

    // A small commit after the log has been copied in full starts it over and cuts the file to the limit.
    int written = 0;
    EXPECT_TRUE(WaitFor([&] {
      int plan_id = 0;
      db_->SavePlan({0, "Plan " + std::to_string(++written), "Membership", 30, 100, 0, true}, plan_id, error);
      return WalSize(DbPath()) <= static_cast<std::uintmax_t>(kJournalSizeLimitBytes);
    })) << "the log file stayed at " << WalSize(DbPath()) << " bytes";
  }
}

TEST_F(WalCheckpointTest, CrashedRunsLogIsFoldedInAtStartUp) {
  Open({kNever, kNever});
  db_.reset();  // the schema is in the file now; what follows lives only in the log
  Open({kNever, kNever});
  int plan_id = 0;
  std::string error;
  ASSERT_TRUE(db_->SavePlan({0, "Monthly", "Membership", 30, 3000, 0, true}, plan_id, error));
  for (const char* name : {"Amina", "Brian", "Chege"}) {
    TMemberRecord member;
    TPaymentRecord payment;
    ASSERT_TRUE(db_->RegisterMember({name, "0700", plan_id, "", "", "", "Cash", ""}, member, payment, error));
  }
  // The files as a power cut would leave them: the database and its log, the store never closed.
  const fs::path crashed = dir_.Path() / "crashed" / "gym_fit.sqlite3";
  fs::create_directories(crashed.parent_path());
  fs::copy_file(DbPath(), crashed);
  fs::copy_file(DbPath().string() + "-wal", crashed.string() + "-wal");
  ASSERT_GT(WalSize(crashed), 0u);
  ASSERT_EQ(RowsInFileAlone(crashed, "members"), 0);

  TGymFitDB restarted(crashed.string(), {kNever, kNever});
  EXPECT_EQ(WalSize(crashed), 0u);
  EXPECT_EQ(RowsInFileAlone(crashed, "members"), 3);
  EXPECT_EQ(RowsInFileAlone(crashed, "payments"), 3);
  TMemberRecord member;
  ASSERT_TRUE(restarted.GetMember(3, member));
  EXPECT_EQ(member.full_name, "Chege");
}

}  // namespace
