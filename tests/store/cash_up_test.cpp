// The day-end figures: takings, corrections, net, by payment method, the day's corrections, check-ins and
// new members; other days stay out of them.
#include <gtest/gtest.h>

#include <string>

#include "store_fixture.h"

namespace {

// The test moves the frozen clock through three days, selling and correcting as it goes, and then
// reads the figures for single days. Sales and corrections take their date from the clock, so At
// has to be called before the actions it should date. A correction counts on the day it is made,
// even when the sale it corrects is older.
class CashUpTest : public StoreTest {
 protected:
  static void At(int day, int hour) { TClubClock::Freeze({2025, 6, day, hour, 0, 0}); }
  TPaymentRecord Sell(int plan_id, int quantity, const std::string& method) {
    TPaymentRecord payment;
    int remaining = 0;
    std::string error;
    EXPECT_TRUE(Db().RecordSupplementSale({plan_id, quantity, "", method, ""}, payment, remaining, error)) << error;
    return payment;
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void Correct(const std::string& receipt_no, const std::string& kind, double amount, const std::string& reason) {
    TCorrectionOutcome outcome;
    std::string error;
    ASSERT_TRUE(Db().CorrectPayment({receipt_no, kind, amount, reason}, outcome, error)) << error;
  }
};

TEST_F(CashUpTest, TheDaysTakingsCorrectionsAndVisits) {
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  const int whey = AddPlan("Whey", "Supplement", 0, 1500, 20);
  const int pass = AddPlan("Day Pass", "Day Pass", 1, 500);

  At(9, 17);
  const TMemberRecord amina = Register("Amina", monthly);  // GF-PAY-001, Cash, the day before
  const TPaymentRecord yesterday_whey = Sell(whey, 1, "M-Pesa");  // GF-PAY-002

  At(10, 8);
  Register("Brian", monthly);                 // GF-PAY-003, Cash 2500
  Sell(whey, 2, "mpesa");                     // GF-PAY-004, M-Pesa 3000
  const TPaymentRecord card_pass = Sell(pass, 1, "Card");  // GF-PAY-005, Card 500
  Sell(pass, 1, "Cash");                      // GF-PAY-006, Cash 500
  At(10, 19);
  // A void is given 0 as its amount and takes back the whole payment, here 500; the refund below
  // names its own amount.
  Correct(card_pass.receipt_no, "void", 0, "Rang up twice");            // GF-PAY-007, Card -500
  Correct(yesterday_whey.receipt_no, "refund", 700, "Tub was opened");  // GF-PAY-008, M-Pesa -700
  TCheckinOutcome outcome;
  ASSERT_TRUE(Db().CheckInMember({amina.id, "", "search", false, "", "", "", ""}, outcome));

  At(11, 9);
  // Must not show in the figures for the 10th, where it would raise cash by 500.
  Sell(pass, 1, "Cash");  // the next day

  TCashUp day;
  Db().ReadCashUp("2025-06-10", day);
  EXPECT_EQ(day.date, "2025-06-10");
  EXPECT_EQ(day.currency, "KES");
  // Gross holds the sales alone, 6500; corrections are a negative sum, -500 - 700 = -1200, which
  // leaves 5300 net.
  EXPECT_DOUBLE_EQ(day.gross, 2500 + 3000 + 500 + 500);
  EXPECT_DOUBLE_EQ(day.corrections, -1200);
  EXPECT_DOUBLE_EQ(day.net, 5300);

  struct Total {
    const char* name;
    int count;
    double amount;
  };
  // Methods come in name order, and corrections count as payments: Card has a sale and its void,
  // 500 - 500 = 0 with a count of 2, and M-Pesa has 3000 - 700 = 2300.
  const Total by_method[] = {{"Card", 2, 0}, {"Cash", 2, 3000}, {"M-Pesa", 2, 2300}};
  ASSERT_EQ(day.by_method.size(), std::size(by_method));
  for (std::size_t i = 0; i < day.by_method.size(); ++i) {
    EXPECT_EQ(day.by_method[i].name, by_method[i].name);
    EXPECT_EQ(day.by_method[i].count, by_method[i].count) << by_method[i].name;
    EXPECT_DOUBLE_EQ(day.by_method[i].amount, by_method[i].amount) << by_method[i].name;
  }

  // Stops the test here if the size is wrong, because the lines below index the list.
  ASSERT_EQ(day.corrections_list.size(), 2u);
  const TCashUpCorrection& voided = day.corrections_list[0];
  EXPECT_EQ(voided.receipt_no, "GF-PAY-007");
  EXPECT_EQ(voided.original_receipt_no, "GF-PAY-005");
  EXPECT_EQ(voided.kind, "void");
  EXPECT_DOUBLE_EQ(voided.amount, -500);
  EXPECT_EQ(voided.reason, "Rang up twice");
  EXPECT_EQ(voided.created_at, "2025-06-10 19:00:00");
  EXPECT_EQ(day.corrections_list[1].original_receipt_no, "GF-PAY-002");
  EXPECT_EQ(day.corrections_list[1].kind, "refund");

  EXPECT_EQ(day.checkins, 1);
  EXPECT_EQ(day.new_members, 1);

  // The day before: its own sales, none of the corrections made since.
  TCashUp before;
  // Amina's 2500 and the Whey at 1500 make 4000; the refund of that Whey belongs to the 10th.
  Db().ReadCashUp("2025-06-09", before);
  EXPECT_DOUBLE_EQ(before.gross, 4000);
  EXPECT_DOUBLE_EQ(before.corrections, 0);
  EXPECT_DOUBLE_EQ(before.net, 4000);
  EXPECT_TRUE(before.corrections_list.empty());
  EXPECT_EQ(before.checkins, 0);
  EXPECT_EQ(before.new_members, 1);

  TCashUp quiet;
  Db().ReadCashUp("2025-06-01", quiet);
  EXPECT_DOUBLE_EQ(quiet.net, 0);
  EXPECT_TRUE(quiet.by_method.empty());
}

}  // namespace
