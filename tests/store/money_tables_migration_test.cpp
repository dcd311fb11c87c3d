// A club database made before the money desk existed gains its tables when it is opened, keeps every row,
// and its older sales and bookings can be corrected from then on.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "support/temp_dir.h"

namespace {

const char* const kMoneyTables[] = {"payment_corrections", "pt_session_payments", "till_sales", "till_sale_lines"};

std::set<std::string> TableNames(const std::string& path) {
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  SQLite::Statement names(db, "SELECT name FROM sqlite_master WHERE type = 'table';");
  std::set<std::string> tables;
  while (names.executeStep()) tables.insert(names.getColumn(0).getString());
  return tables;
}

class MoneyTablesMigrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TClubClock::Freeze({2025, 6, 10, 9, 30, 0});
    std::filesystem::create_directories(path_.parent_path());
    std::ifstream fixture(std::string(ZEVARO_STORE_FIXTURES) + "/landed_club.sql");
    ASSERT_TRUE(fixture) << "landed_club.sql";
    std::stringstream sql;
    sql << fixture.rdbuf();
    SQLite::Database(path_.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE).exec(sql.str());
  }
  void TearDown() override { TClubClock::Release(); }

  TTempDir dir_;
  std::filesystem::path path_ = dir_.Path() / "data" / "gym_fit.sqlite3";
};

TEST_F(MoneyTablesMigrationTest, TheLandedDatabaseGainsTheNewTablesAndKeepsItsRows) {
  for (const char* table : kMoneyTables) EXPECT_EQ(TableNames(path_.string()).count(table), 0u) << table;

  {
    TGymFitDB db(path_.string());
    const std::set<std::string> tables = TableNames(path_.string());
    for (const char* table : kMoneyTables) EXPECT_EQ(tables.count(table), 1u) << table;

    TPaymentRecord whey_sale;
    ASSERT_TRUE(db.FindPayment("GF-PAY-002", whey_sale));
    EXPECT_DOUBLE_EQ(whey_sale.amount, 3000);

    // The older single-item sale of today: its void finds the quantity and the plan in the item name.
    TCorrectionOutcome outcome;
    std::string error;
    ASSERT_TRUE(db.CorrectPayment({"GF-PAY-002", "void", std::nullopt, "Wrong flavour"}, outcome, error)) << error;
    EXPECT_EQ(outcome.correction.receipt_no, "GF-PAY-004");
    TPlanRecord whey;
    db.GetPlan(2, whey);
    EXPECT_EQ(whey.stock_qty, 10);

    // The booking made before its payment was remembered is cancelled without a refund.
    TPTSessionRecord session;
    std::optional<TCorrectionOutcome> refunded;
    ASSERT_TRUE(db.CancelPTSession(1, true, "Trainer ill", session, refunded, error)) << error;
    EXPECT_EQ(session.status, "Cancelled");
    EXPECT_FALSE(refunded.has_value());

    TTillSale sale;
    TMemberRecord member;
    ASSERT_TRUE(db.RecordTillSale({1, "", "Cash", "", {{1, 1}, {2, 1}}}, sale, member, error)) << error;
    EXPECT_EQ(sale.receipt_no, "GF-SALE-000001");
    EXPECT_EQ(member.expiry_date, "2025-07-20");
  }

  // Opened again, nothing is made twice and nothing is lost.
  TGymFitDB db(path_.string());
  TTillSale sale;
  ASSERT_TRUE(db.FindTillSale("GF-SALE-000001", sale));
  EXPECT_EQ(sale.lines.size(), 2u);
  TCashUp cash_up;
  db.ReadCashUp("2025-06-10", cash_up);
  EXPECT_DOUBLE_EQ(cash_up.gross, 3000 + 2500 + 1500);
  EXPECT_DOUBLE_EQ(cash_up.corrections, -3000);
  ASSERT_EQ(cash_up.corrections_list.size(), 1u);
  EXPECT_EQ(cash_up.corrections_list[0].original_receipt_no, "GF-PAY-002");
}

}  // namespace
