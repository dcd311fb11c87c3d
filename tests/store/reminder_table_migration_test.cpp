// A club database made before renewal reminders existed gains their table when it is opened, and its members
// are reminded from then on, once each.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "landed_club.h"
#include "support/temp_dir.h"

namespace {

bool HasTable(const std::string& path, const std::string& table) {
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  SQLite::Statement names(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = :name;");
  names.bind(":name", table);
  return names.executeStep() && names.getColumn(0).getInt() == 1;
}

class ReminderTableMigrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four days before the landed database's active member expires (2025-06-01).
    TClubClock::Freeze({2025, 5, 28, 8, 0, 0});
    WriteLandedClub(path_);
  }
  void TearDown() override { TClubClock::Release(); }

  TTempDir dir_;
  const std::string path_ = (dir_.Path() / "gym_fit.sqlite3").string();
};

TEST_F(ReminderTableMigrationTest, TheLandedDatabaseGainsTheTableAndRemindsItsMembersOnce) {
  EXPECT_FALSE(HasTable(path_, "renewal_reminders"));
  {
    TGymFitDB db(path_);
    EXPECT_TRUE(HasTable(path_, "renewal_reminders"));
    std::vector<TRenewalReminderDue> due;
    db.DueRenewalReminders(TClubClock::Today(), due);
    // The frozen member (expiring 2025-06-02) is left out.
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].member_no, "GF-1001");
    EXPECT_EQ(due[0].full_name, "Amina Njeri");
    EXPECT_EQ(due[0].phone, "+254 712-345-678");
    EXPECT_EQ(due[0].days_left, 4);
    EXPECT_EQ(due[0].kind, TRenewalReminderKind::Before);
    ASSERT_TRUE(db.RecordRenewalReminder(
        {due[0].member_id, due[0].expiry_date, due[0].kind, "sms", TRenewalReminderStatus::Sent, ""}));
  }

  // Opened again, the table and its rule are kept.
  TGymFitDB db(path_);
  std::vector<TRenewalReminderDue> due;
  db.DueRenewalReminders(TClubClock::Today(), due);
  EXPECT_TRUE(due.empty());
  std::vector<TRenewalReminderLogEntry> log;
  db.RenewalReminderLog(10, log);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].member_no, "GF-1001");
}

}  // namespace
