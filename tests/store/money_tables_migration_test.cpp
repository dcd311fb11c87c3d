// A club database made before the money desk existed gains its tables when it is opened, keeps every row,
// and its older sales and bookings can be corrected from then on.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "landed_club.h"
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
    // The day the landed database was last used.
    TClubClock::Freeze({2025, 5, 3, 12, 0, 0});
    WriteLandedClub(path_);
  }
  void TearDown() override { TClubClock::Release(); }

  TTempDir dir_;
  const std::string path_ = (dir_.Path() / "gym_fit.sqlite3").string();
};

TEST_F(MoneyTablesMigrationTest, TheLandedDatabaseGainsTheMoneyTablesAndItsSalesCanBeCorrected) {
  for (const char* table : kMoneyTables) EXPECT_EQ(TableNames(path_).count(table), 0u) << table;

  {
    TGymFitDB db(path_);
    const std::set<std::string> tables = TableNames(path_);
    for (const char* table : kMoneyTables) EXPECT_EQ(tables.count(table), 1u) << table;

    // The older single-item sale of the day: its void finds the quantity and the plan in the item name.
    TCorrectionOutcome outcome;
    std::string error;
    ASSERT_TRUE(db.CorrectPayment({"GF-PAY-004", "void", std::nullopt, "Wrong flavour"}, outcome, error)) << error;
    EXPECT_EQ(outcome.correction.receipt_no, "GF-PAY-007");
    EXPECT_DOUBLE_EQ(outcome.correction.amount, -9000);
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
    EXPECT_EQ(member.expiry_date, "2025-07-01");
  }

  // Opened again, nothing is made twice and nothing is lost.
  TGymFitDB db(path_);
  TTillSale sale;
  ASSERT_TRUE(db.FindTillSale("GF-SALE-000001", sale));
  EXPECT_EQ(sale.lines.size(), 2u);
  TCashUp cash_up;
  db.ReadCashUp("2025-05-03", cash_up);
  EXPECT_DOUBLE_EQ(cash_up.gross, 400 + 9000 + 2500 + 3000 + 3000 + 4500);
  EXPECT_DOUBLE_EQ(cash_up.corrections, -9000);
  ASSERT_EQ(cash_up.corrections_list.size(), 1u);
  EXPECT_EQ(cash_up.corrections_list[0].original_receipt_no, "GF-PAY-004");
  // The day's payments from before staff were recorded are added up apart from the desk's own.
  ASSERT_EQ(cash_up.by_staff.size(), 2u);
  EXPECT_EQ(cash_up.by_staff[0].name, "Front desk");
  EXPECT_EQ(cash_up.by_staff[0].count, 3);
  EXPECT_DOUBLE_EQ(cash_up.by_staff[0].amount, -9000 + 3000 + 4500);
  EXPECT_EQ(cash_up.by_staff[1].name, "Not recorded");
  EXPECT_EQ(cash_up.by_staff[1].count, 4);
  EXPECT_DOUBLE_EQ(cash_up.by_staff[1].amount, 400 + 9000 + 2500 + 3000);
}

}  // namespace
