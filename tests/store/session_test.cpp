// Opening, first run, reopening and closing the club database.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "store_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The three directories between the temporary one and the file do not exist yet, so the
// constructor has to make them. The store is closed at the end of the inner scope, and the schema
// is then read through a separate plain connection.
TEST(StoreSession, NewDatabaseAtANestedMissingPathHasTheSchemaAndThePresetSettings) {
  TTempDir dir;
  const fs::path path = dir.Path() / "club" / "nested" / "data" / "gym_fit.sqlite3";
  {
    TGymFitDB db(path.string());
    TGymSettings settings;
    db.GetSettings(settings);
    EXPECT_EQ(settings.club_name, "Zevaro Fit Athletics & Gym");
    EXPECT_EQ(settings.branch_name, "Main Fitness Floor");
    EXPECT_EQ(settings.preset_type, "neighborhood_gym_ke");
    EXPECT_EQ(settings.currency, "KES");
    EXPECT_EQ(settings.expiry_alert_days, 5);
    EXPECT_TRUE(settings.freeze_allowed);
    EXPECT_EQ(settings.brand_color, "#16a34a");
    EXPECT_EQ(settings.tagline, "Smart Member Check-In, Expiry Alerts, Personal Training & Supplement POS");
    // The escapes are the UTF-8 bytes of an em dash. The space after \x94 also ends that escape,
    // since a hex escape takes in every hex digit that follows it.
    EXPECT_EQ(settings.receipt_footer, "Stay Strong, Stay Consistent \xE2\x80\x94 Renew On Time via M-Pesa!");
    // The joined string is empty only if each of the six fields is, so one comparison covers them
    // all.
    EXPECT_EQ(settings.paybill_no + settings.till_no + settings.tax_pin + settings.phone + settings.address_line +
                  settings.logo_data_uri,
              "");
  }
  SQLite::Database raw(path.string());
  // SQLite makes sqlite_sequence itself for AUTOINCREMENT keys, so it is left out. Sorting by
  // rowid lists the tables in the order they were created.
  SQLite::Statement tables(raw, "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                                "ORDER BY rowid;");
  std::vector<std::string> names;
  while (tables.executeStep()) names.push_back(tables.getColumn(0).getString());
  // The comparison covers order as well as names: a new table, or a change in the order of
  // creation, has to be matched here.
  EXPECT_EQ(names, (std::vector<std::string>{"settings", "plans", "members", "checkins", "trainers", "pt_sessions",
                                             "payments", "audit_trail", "payment_staff",
                                             "member_photos", "payment_corrections", "pt_session_payments",
                                             "till_sales", "till_sale_lines", "renewal_reminders"}));
  EXPECT_EQ(raw.execAndGet("SELECT COUNT(*) FROM settings").getInt(), 1);
  EXPECT_THROW(raw.exec("INSERT INTO settings (id, club_name, branch_name) VALUES (2, 'x', 'y')"), SQLite::Exception);
}

TEST(StoreSession, ReopeningLeavesTheSettingsAlone) {
  TTempDir dir;
  const std::string path = (dir.Path() / "gym_fit.sqlite3").string();
  {
    TGymFitDB db(path);
    TGymSettings settings;
    db.GetSettings(settings);
    // Both fields are given values that differ from the presets, so writing the presets again on
    // the second open would show up below.
    settings.club_name = "Iron Temple";
    settings.paybill_no = "247247";
    std::string error;
    ASSERT_TRUE(db.SaveSettings(settings, error)) << error;
  }
  TGymFitDB reopened(path);
  TGymSettings settings;
  reopened.GetSettings(settings);
  EXPECT_EQ(settings.club_name, "Iron Temple");
  EXPECT_EQ(settings.paybill_no, "247247");
}

TEST(StoreSession, ReopeningDropsTheMemberIndexesEarlierBuildsMadeAndKeepsTheRest) {
  TTempDir dir;
  const std::string path = (dir.Path() / "gym_fit.sqlite3").string();
  // Each call opens its own connection and so reads the schema as it stands in the file at that
  // moment. The name pattern skips the sqlite_autoindex entries SQLite adds for unique columns,
  // and the sorting makes two results comparable.
  const auto indexes = [&path] {
    SQLite::Database raw(path);
    SQLite::Statement names(raw, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' "
                                 "ORDER BY name;");
    std::vector<std::string> found;
    while (names.executeStep()) found.push_back(names.getColumn(0).getString());
    return found;
  };
  { TGymFitDB db(path); }
  // The baseline comes from a database the store has just made, so new indexes need no change to
  // this test.
  const std::vector<std::string> current = indexes();
  {
    // SQLiteCpp opens read-only by default; creating the old indexes needs the write flag.
    SQLite::Database raw(path, SQLite::OPEN_READWRITE);
    raw.exec("CREATE INDEX idx_checkins_member ON checkins (member_id);");
    raw.exec("CREATE INDEX idx_payments_member ON payments (member_id);");
  }
  { TGymFitDB db(path); }
  // Equality shows both halves: the two added indexes are gone, and no other index went with them.
  EXPECT_EQ(indexes(), current);
  // Guards against two lists that are equal only because both lack the store's own indexes.
  EXPECT_EQ(std::count(current.begin(), current.end(), "idx_checkins_day"), 1);
}

TEST(StoreSession, ReopeningRefreshesMemberStatusesForTheNewDay) {
  TTempDir dir;
  const std::string path = (dir.Path() / "gym_fit.sqlite3").string();
  TClubClock::Freeze({2025, 6, 10, 8, 0, 0});
  {
    TGymFitDB db(path);
    int plan_id = 0;
    std::string error;
    ASSERT_TRUE(db.SavePlan({0, "Monthly", "Membership", 30, 3000, 0, true}, plan_id, error));
    TMemberRecord member;
    TPaymentRecord payment;
    // Thirty days from 2025-05-12 is 2025-06-11, one day after the frozen date and so inside the
    // preset 5-day window.
    ASSERT_TRUE(db.RegisterMember({"Amina", "0700", plan_id, "", "", "2025-05-12", "Cash", ""}, member, payment,
                                  error));
    EXPECT_EQ(member.status, "Expiring");  // expires 2025-06-11
  }
  // One day past the expiry. The test asks for no refresh itself, so the status has to be brought
  // up to date without one.
  TClubClock::Freeze({2025, 6, 12, 8, 0, 0});
  TGymFitDB db(path);
  TMemberRecord member;
  // The member registered above is the first row of a new database, hence id 1.
  ASSERT_TRUE(db.GetMember(1, member));
  EXPECT_EQ(member.status, "Expired");
  TClubClock::Release();
}

TEST(StoreSession, CleanShutdownLeavesNoWriteAheadLog) {
  TTempDir dir;
  const fs::path path = dir.Path() / "gym_fit.sqlite3";
  {
    TGymFitDB db(path.string());
    int plan_id = 0;
    std::string error;
    ASSERT_TRUE(db.SavePlan({0, "Monthly", "Membership", 30, 3000, 0, true}, plan_id, error));
    // Checked while the store is open and has just written: without a log here, the check after
    // closing would prove nothing.
    EXPECT_TRUE(fs::exists(path.string() + "-wal"));
  }
  const fs::path wal = path.string() + "-wal";
  // Either result will do. SQLite normally deletes the log when the last connection closes, and an
  // empty one holds no pages still to be copied into the database.
  EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
}

TEST(StoreSession, StoreWithoutAWriteAheadLogRefusesToOpenAndSaysWhy) {
  // An in-memory database keeps its journal in memory: the log the store relies on cannot be had.
  try {
    TGymFitDB db(":memory:");
    // Reached only if the constructor returns, which would mean that the store had accepted a
    // journal mode other than WAL.
    ADD_FAILURE() << "opened without a write-ahead log";
  } catch (const std::runtime_error& error) {
    // The message has to name both the setting that failed and the mode SQLite gave in its place.
    EXPECT_NE(std::string(error.what()).find("PRAGMA journal_mode=WAL"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("\"memory\" instead of \"wal\""), std::string::npos) << error.what();
  }
}

TEST(StoreSession, UnopenablePathFailsConstruction) {
  TTempDir dir;
  // A regular file stands where the path needs a directory, so neither the data directory nor the
  // database can be made beneath it.
  const fs::path blocker = dir.Path() / "file";
  { std::ofstream(blocker) << "x"; }
  EXPECT_ANY_THROW(TGymFitDB((blocker / "data" / "gym_fit.sqlite3").string()));
}

TEST_F(StoreTest, DuplicateUniqueValuesRaiseSqlErrorsAndKeepCommittedRows) {
  const int plan_id = AddPlan("Monthly", "Membership", 30, 3000);
  const TMemberRecord member = Register("Amina", plan_id);
  // Only member_no repeats a stored value; the QR code is a new one, so the clash is over the
  // number that registration gave Amina.
  EXPECT_THROW(Exec("INSERT INTO members (member_no, full_name, phone, nfc_qr_code, plan_name, start_date, "
                    "expiry_date, created_at) VALUES ('GF-1001', 'x', '', 'QR-OTHER', '', '', '', '')"),
               SQLite::Exception);
  // Registration also recorded a payment, and this row reuses its receipt number.
  EXPECT_THROW(Exec("INSERT INTO payments (receipt_no, member_name, item_name, category, payment_method, created_at) "
                    "VALUES ('GF-PAY-001', 'x', 'y', 'z', 'Cash', '')"),
               SQLite::Exception);
  // One row in each table: the refused inserts added nothing, and the rows committed before them
  // are still there.
  EXPECT_EQ(CountRows("members"), 1);
  EXPECT_EQ(CountRows("payments"), 1);
  EXPECT_EQ(member.member_no, "GF-1001");
}

TEST_F(StoreTest, OpenQueryReadsColumnsByName) {
  AddPlan("Monthly", "Membership", 30, 3000);
  AddPlan("Whey", "Supplement", 0, 4500, 12);
  auto query = Db().OpenQuery("SELECT name, price FROM plans WHERE price > :min ORDER BY id;");
  // The price of 3000 is below the bound and 4500 above it, so just the Whey row comes back and
  // the second step finds no more.
  query.bind(":min", 4000.0);
  ASSERT_TRUE(query.executeStep());
  EXPECT_EQ(query.getColumn("name").getString(), "Whey");
  EXPECT_DOUBLE_EQ(query.getColumn("price").getDouble(), 4500);
  EXPECT_FALSE(query.executeStep());
}

}  // namespace
