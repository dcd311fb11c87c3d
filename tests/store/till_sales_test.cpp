// The till: a sale of several lines is one transaction, each line sold as the single-item sale or the
// renewal sells it, and a sale that fails at any line leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

// Drives RecordTillSale on the store's database, with a member paid up to 2025-06-20 and four
// kinds of item: a membership, a stocked supplement, a day pass and a PT package. A sale goes in
// as a member id or a customer name plus ordered lines, and comes back as a sale, the updated
// member and an error text. The tests then read payments, stock and receipts back from the
// database. For refused sales, text dumps of the tables taken before and after must be equal.
class TillSalesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    monthly_ = AddPlan("Monthly", "Membership", 30, 2500);
    whey_ = AddPlan("Whey", "Supplement", 0, 1500, 5);
    day_pass_ = AddPlan("Day Pass", "Day Pass", 1, 500);
    pt_pack_ = AddPlan("PT x4", "PT Package", 28, 6000);
    // Paid up until ten days from today.
    member_ = Register("Amina", monthly_, "2025-05-21");
  }

  bool Sell(const TTillSaleRequest& request, TTillSale& sale, TMemberRecord& member, std::string& error) {
    return Db().RecordTillSale(request, sale, member, error);
  }

  // Every row of every table the till writes, as text.
  std::string Dump() {
    std::string dump;
    // sqlite_sequence holds SQLite's AUTOINCREMENT counters, so the dump also shows an id used up
    // by a row that is no longer there.
    for (const char* table : {"plans", "members", "payments", "till_sales", "till_sale_lines", "sqlite_sequence"}) {
      auto rows = Db().OpenQuery(std::string("SELECT * FROM ") + table + " ORDER BY rowid;");
      dump += table;
      dump += ":\n";
      while (rows.executeStep()) {
        for (int column = 0; column < rows.getColumnCount(); ++column) dump += rows.getColumn(column).getString() + "|";
        dump += '\n';
      }
    }
    return dump;
  }

  int monthly_ = 0;
  int whey_ = 0;
  int day_pass_ = 0;
  int pt_pack_ = 0;
  TMemberRecord member_;
};

TEST_F(TillSalesTest, AMultiItemSaleToAMemberRenewsTheMemberAndTakesTheStock) {
  // Registration counts 30 days from 2025-05-21: ten to the end of May and twenty into June.
  EXPECT_EQ(member_.expiry_date, "2025-06-20");
  TTillSale sale;
  TMemberRecord member;
  std::string error;
  ASSERT_TRUE(Sell({member_.id, "", "mpesa", "", {{whey_, 2}, {monthly_, 1}, {day_pass_, 1}, {pt_pack_, 1}}}, sale,
                   member, error))
      << error;

  // Renewing early extends from the old expiry: ten days left plus thirty.
  EXPECT_EQ(member.expiry_date, "2025-07-20");
  EXPECT_EQ(member.id, member_.id);
  EXPECT_EQ(sale.receipt_no, "GF-SALE-000001");
  EXPECT_EQ(sale.member_id, member_.id);
  EXPECT_EQ(sale.member_no, "GF-1001");
  EXPECT_EQ(sale.member_code, "QR-GF-1001");
  EXPECT_EQ(sale.customer_name, "Amina");
  EXPECT_EQ(sale.payment_method, "M-Pesa");
  EXPECT_DOUBLE_EQ(sale.total, 3000 + 2500 + 500 + 6000);
  EXPECT_EQ(sale.created_at, "2025-06-10 09:30:00");

  struct Line {
    const char* item;
    const char* category;
    int qty;
    double unit_price;
    double amount;
    const char* valid_until;
  };
  // The quantity of two shows in the item name, while single items keep the plain name, and a
  // membership is booked as a Renewal. The end dates differ by kind: the supplement has none, the
  // one-day pass ends on the day of sale, the 28-day package runs from 06-10 to 07-08, and the
  // renewal counts from the old expiry instead of from today.
  const Line expected[] = {
      {"2x Whey", "Supplement", 2, 1500, 3000, ""},
      {"Monthly", "Renewal", 1, 2500, 2500, "2025-07-20"},
      {"Day Pass", "Day Pass", 1, 500, 500, "2025-06-10"},
      {"PT x4", "PT Package", 1, 6000, 6000, "2025-07-08"},
  };
  ASSERT_EQ(sale.lines.size(), std::size(expected));
  for (std::size_t i = 0; i < sale.lines.size(); ++i) {
    const TTillSaleLine& line = sale.lines[i];
    EXPECT_EQ(line.line_no, static_cast<int>(i) + 1);
    EXPECT_EQ(line.item_name, expected[i].item);
    EXPECT_EQ(line.category, expected[i].category);
    EXPECT_EQ(line.qty, expected[i].qty);
    EXPECT_DOUBLE_EQ(line.unit_price, expected[i].unit_price);
    EXPECT_DOUBLE_EQ(line.amount, expected[i].amount);
    EXPECT_EQ(line.valid_until, expected[i].valid_until);
    // Each line is a payment of its own, the registration having taken GF-PAY-001.
    TPaymentRecord payment;
    ASSERT_TRUE(Db().FindPayment(std::to_string(line.payment_id), payment));
    EXPECT_EQ(payment.receipt_no, "GF-PAY-00" + std::to_string(i + 2));
    EXPECT_EQ(line.payment_receipt_no, payment.receipt_no);
    EXPECT_DOUBLE_EQ(payment.amount, expected[i].amount);
    // Every line is the member's payment, so it stands in their history and its receipt names them.
    EXPECT_EQ(payment.member_id, member_.id);
    EXPECT_EQ(payment.member_no, "GF-1001");
    // The whole sale shares one reference: the first payment's.
    EXPECT_EQ(payment.reference_no, "M--002");
  }
  TPlanRecord whey;
  Db().GetPlan(whey_, whey);
  EXPECT_EQ(whey.stock_qty, 3);

  TTillSale found;
  // A receipt number is matched whatever its case, and the row id given as text finds the same
  // sale.
  ASSERT_TRUE(Db().FindTillSale("gf-sale-000001", found));
  EXPECT_EQ(found.lines.size(), 4u);
  ASSERT_TRUE(Db().FindTillSale(std::to_string(sale.id), found));
  EXPECT_EQ(found.receipt_no, "GF-SALE-000001");
  EXPECT_FALSE(Db().FindTillSale("GF-SALE-000002", found));
}

TEST_F(TillSalesTest, ASaleWithoutAMemberIsForTheCustomerNamedOrAWalkIn) {
  TTillSale sale;
  TMemberRecord member;
  std::string error;
  ASSERT_TRUE(Sell({0, "  ", "Cash", "", {{day_pass_, 2}}}, sale, member, error)) << error;
  EXPECT_EQ(member.id, 0);
  EXPECT_EQ(sale.customer_name, "Walk-In Customer");
  EXPECT_EQ(sale.member_no, "");
  TPaymentRecord pass;
  ASSERT_TRUE(Db().FindPayment(std::to_string(sale.lines[0].payment_id), pass));
  // A day pass without a member is marked WALK-IN on its payment, though the sale itself has an
  // empty member number; the supplement sold next leaves the number empty on the payment too.
  EXPECT_EQ(pass.member_no, "WALK-IN");
  ASSERT_TRUE(Sell({0, "Team Kenya", "Card", " INV-7 ", {{whey_, 1}}}, sale, member, error)) << error;
  EXPECT_EQ(sale.receipt_no, "GF-SALE-000002");
  EXPECT_EQ(sale.customer_name, "Team Kenya");
  EXPECT_EQ(sale.reference_no, "INV-7");
  TPaymentRecord payment;
  ASSERT_TRUE(Db().FindPayment(std::to_string(sale.lines[0].payment_id), payment));
  EXPECT_EQ(payment.member_name, "Team Kenya");
  EXPECT_EQ(payment.member_id, 0);
  EXPECT_EQ(payment.member_no, "");
  EXPECT_EQ(payment.reference_no, "INV-7");
}

TEST_F(TillSalesTest, AFailingLineWritesNothingAtAll) {
  struct Case {
    const char* name;
    TTillSaleRequest request;
    const char* error;
  };
  // In the first case the second line takes 3 of the 5 units, so the fourth finds 2: a line sees
  // the stock left by earlier lines of the same sale, and both that and the renewal have to be
  // undone. Several other cases also put the bad line after good ones. 51 lines and a quantity of
  // 1000 are each one above the limit.
  const std::vector<Case> cases = {
      {"the last line out of stock",
       {member_.id, "", "Cash", "", {{monthly_, 1}, {whey_, 3}, {day_pass_, 1}, {whey_, 3}}},
       "Insufficient stock for Whey: only 2 unit(s) available."},
      {"a membership without a member",
       {0, "Walk-in", "Cash", "", {{whey_, 1}, {monthly_, 1}}},
       "Choose the member this membership is for."},
      {"two of one membership",
       {member_.id, "", "Cash", "", {{whey_, 1}, {monthly_, 2}}},
       "A membership is sold one at a time: set its quantity to 1."},
      {"an item not in the catalogue",
       {member_.id, "", "Cash", "", {{monthly_, 1}, {whey_, 1}, {999, 1}}},
       "Selected supplement or pass item was not found."},
      {"a member who is not there", {4242, "", "Cash", "", {{whey_, 1}}}, "Member not found."},
      {"no lines", {0, "", "Cash", "", {}}, "A sale has from 1 to 50 lines."},
      {"fifty-one lines",
       {0, "", "Cash", "", std::vector<TTillLineRequest>(51, TTillLineRequest{day_pass_, 1})},
       "A sale has from 1 to 50 lines."},
      {"a thousand of one item", {0, "", "Cash", "", {{day_pass_, 1000}}}, "Sale quantity must be from 1 to 999."},
  };
  const std::string before = Dump();
  for (const Case& c : cases) {
    TTillSale sale;
    TMemberRecord member;
    std::string error;
    EXPECT_FALSE(Sell(c.request, sale, member, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    // The outputs are fresh for each case; an id still at 0 shows that a refused sale hands back
    // no half-built record.
    EXPECT_EQ(sale.id, 0) << c.name;
    EXPECT_EQ(member.id, 0) << c.name;
    EXPECT_EQ(Dump(), before) << c.name;
  }

  // Nothing was used up either: the next sale takes the first numbers.
  TTillSale sale;
  TMemberRecord member;
  std::string error;
  // Selling all five units works only if the three taken in the first case came back.
  ASSERT_TRUE(Sell({member_.id, "", "Cash", "", {{whey_, 5}}}, sale, member, error)) << error;
  EXPECT_EQ(sale.id, 1);
  EXPECT_EQ(sale.receipt_no, "GF-SALE-000001");
  EXPECT_EQ(sale.lines[0].payment_receipt_no, "GF-PAY-002");
}

TEST_F(TillSalesTest, TwoMembershipLinesRenewOneAfterTheOther) {
  const int quarterly = AddPlan("Quarterly", "Membership", 90, 7000);
  TTillSale sale;
  TMemberRecord member;
  std::string error;
  ASSERT_TRUE(Sell({member_.id, "", "Cash", "", {{monthly_, 1}, {quarterly, 1}}}, sale, member, error)) << error;
  // 30 days from 06-20 give 07-20, and 90 more give 10-18. Had both lines started from the stored
  // expiry, the second would end on 09-18.
  EXPECT_EQ(member.expiry_date, "2025-10-18");
  // The member ends up on the plan of the last membership line.
  EXPECT_EQ(member.plan_name, "Quarterly");
  EXPECT_EQ(sale.lines[0].valid_until, "2025-07-20");
  EXPECT_EQ(sale.lines[1].valid_until, "2025-10-18");
}

}  // namespace
