// A club database made by the store before the audit trail existed, opened by today's store: it gains the
// new tables and indexes, keeps every row it had, and takes the new records from then on.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "support/temp_dir.h"

namespace {

// The tests build a database file from a stored SQL script, note its rows and tables, and then
// open the same file with TGymFitDB. One test compares the contents before and after opening; the
// other goes on working with the opened store. The rows are noted before the store first touches
// the file, since they are the measure for what it must keep. This list limits the comparison to
// the tables that existed then, so added ones do not disturb it.
constexpr const char* kLandedTables[] = {"settings", "plans",       "members",  "checkins",
                                         "trainers", "pt_sessions", "payments", "sqlite_sequence"};

std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(ZEVARO_STORE_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every row of the tables the earlier store made, as text.
std::map<std::string, std::vector<std::string>> LandedRows(SQLite::Database& db) {
  std::map<std::string, std::vector<std::string>> rows;
  for (const char* table : kLandedTables) {
    SQLite::Statement query(db, std::string("SELECT * FROM ") + table + " ORDER BY rowid;");
    while (query.executeStep()) {
      std::string row;
      // The bar after each value keeps columns apart; without it "1" and "23" would read the same
      // as "12" and "3".
      for (int column = 0; column < query.getColumnCount(); ++column) row += query.getColumn(column).getString() + "|";
      rows[table].push_back(row);
    }
  }
  return rows;
}

// Names starting with "sqlite_" are left out, as SQLite makes those objects itself.
std::vector<std::string> Names(SQLite::Database& db, const char* type) {
  SQLite::Statement query(db, std::string("SELECT name FROM sqlite_master WHERE type = '") + type +
                                  "' AND name NOT LIKE 'sqlite_%' ORDER BY name;");
  std::vector<std::string> names;
  while (query.executeStep()) names.push_back(query.getColumn(0).getString());
  return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class LandedDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The day the database was last used, so that opening it has no member status to bring up to date.
    TClubClock::Freeze({2025, 5, 3, 12, 0, 0});
    // This connection closes when SetUp returns, before a test opens the file through the store.
    SQLite::Database db(path_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(ReadFixture("landed_club.sql"));
    landed_rows_ = LandedRows(db);
    landed_tables_ = Names(db, "table");
  }
  void TearDown() override { TClubClock::Release(); }

  TTempDir dir_;
  // Has to stay below dir_: members are initialised in the order they are declared, and the path
  // is taken from the directory.
  const std::string path_ = (dir_.Path() / "gym_fit.sqlite3").string();
  std::map<std::string, std::vector<std::string>> landed_rows_;
  std::vector<std::string> landed_tables_;
};

TEST_F(LandedDatabaseTest, OpeningAddsTheNewTablesAndIndexesAndKeepsEveryRow) {
  ASSERT_FALSE(Has(landed_tables_, "audit_trail"));
  // Makes sure the script really filled the tables; otherwise the comparison below could pass on
  // two empty sets.
  ASSERT_EQ(landed_rows_["members"].size(), 2u);
  ASSERT_EQ(landed_rows_["payments"].size(), 6u);
  { TGymFitDB store(path_); }

  // The store above lives only inside its braces, so its work is finished and the file closed
  // before this connection reads it.
  SQLite::Database db(path_);
  EXPECT_EQ(LandedRows(db), landed_rows_);
  const std::vector<std::string> tables = Names(db, "table");
  for (const char* table : {"audit_trail", "payment_staff"}) {
    EXPECT_TRUE(Has(tables, table)) << table;
    // The new tables start empty: opening makes up no entries or staff for the old payments.
    EXPECT_EQ(db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt(), 0) << table;
  }
  const std::vector<std::string> indexes = Names(db, "index");
  for (const char* index : {"idx_checkins_by_member", "idx_payments_by_member", "idx_audit_trail_at",
                            "idx_sessions_member_name", "idx_checkins_day", "idx_payments_serial"}) {
    EXPECT_TRUE(Has(indexes, index)) << index;
  }
  EXPECT_EQ(db.execAndGet("PRAGMA integrity_check;").getString(), "ok");
}

TEST_F(LandedDatabaseTest, TheOpenedDatabaseTakesNewRecordsAfterItsOwn) {
  TGymFitDB store(path_);
  store.SetActingStaff("shift.dee");
  TMemberRecord member;
  TPaymentRecord payment;
  std::string error;
  ASSERT_TRUE(store.MemberAction({0, "gf-1002", 0, "unfreeze", "", ""}, member, payment, error)) << error;
  ASSERT_TRUE(store.RegisterMember({"Chebet", "0722", 1, "", "", "", "Cash", ""}, member, payment, error)) << error;
  // Numbering goes on from the old rows: two members and six payments are there, so the next are
  // GF-1003 and GF-PAY-007.
  EXPECT_EQ(member.member_no, "GF-1003");
  EXPECT_EQ(payment.receipt_no, "GF-PAY-007");

  TAuditPage page;
  store.ReadAudit({}, page);
  // Two changes, two entries, newest first: the registration is at 0 and the unfreeze at 1.
  // Unfreezing takes no money, so payment_staff below gets a single row.
  ASSERT_EQ(page.total, 2);
  EXPECT_EQ(page.entries[0].subject, "GF-1003 (Chebet)");
  EXPECT_EQ(page.entries[1].details, "status: Frozen -> Active");
  auto staff = store.OpenQuery("SELECT payment_id, staff FROM payment_staff;");
  ASSERT_TRUE(staff.executeStep());
  EXPECT_EQ(staff.getColumn("payment_id").getInt(), payment.id);
  EXPECT_EQ(staff.getColumn("staff").getString(), "shift.dee");
  EXPECT_FALSE(staff.executeStep());  // the payments taken before have no staff on record
}

}  // namespace
