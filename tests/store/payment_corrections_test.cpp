// Voids and refunds: the rules that refuse them, the correction rows they write, the stock a void puts
// back, and the revenue figures that add them up.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store_fixture.h"

namespace {

// These tests share one database and one frozen clock, and corrections go through the same store
// call as at the desk. Receipt numbers follow the order in which payments are written, and a
// correction takes the next number too. Adding or moving a sale, registration or correction in a
// test therefore shifts the literal GF-PAY numbers after it.
class CorrectionsTest : public StoreTest {
 protected:
  // Keeps the flag, the outcome and the message of one call together, so a test can hold several
  // results at once and show the error when an assertion fails.
  struct TResult {
    bool ok = false;
    TCorrectionOutcome outcome;
    std::string error;
  };

  // With no amount given, a refund takes whatever is left of the payment, and voids in these tests
  // pass none. The key may be a receipt number or a payment id, as in Correct("1", "void").
  TResult Correct(const std::string& key, const std::string& kind, const std::string& reason = "Wrong item",
                  std::optional<double> amount = std::nullopt) {
    TResult result;
    result.ok = Db().CorrectPayment({key, kind, amount, reason}, result.outcome, result.error);
    return result;
  }
  // Uses EXPECT_TRUE because the method returns a value, and gtest's ASSERT macros work only in
  // functions returning void. After a failed sale the test goes on with whatever the record holds.
  TPaymentRecord Sell(int plan_id, int quantity, const std::string& method = "Cash") {
    TPaymentRecord payment;
    int remaining = 0;
    std::string error;
    EXPECT_TRUE(Db().RecordSupplementSale({plan_id, quantity, "Walk-in", method, ""}, payment, remaining, error))
        << error;
    return payment;
  }
  TPaymentRecord Payment(const std::string& key) {
    TPaymentRecord payment;
    EXPECT_TRUE(Db().FindPayment(key, payment)) << key;
    return payment;
  }
  // Reads the stock back from the database, so it shows what was really written and not what a
  // call reported.
  int StockOf(int plan_id) {
    TPlanRecord plan;
    Db().GetPlan(plan_id, plan);
    return plan.stock_qty;
  }
  // The clock moved to another day of June 2025 at 18:00.
  static void OnDay(int day) { TClubClock::Freeze({2025, 6, day, 18, 0, 0}); }
};

TEST_F(CorrectionsTest, EveryRefusalHasItsMessageAndWritesNothing) {
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  const int whey = AddPlan("Whey", "Supplement", 0, 1500, 10);
  const int day_pass = AddPlan("Day Pass", "Day Pass", 1, 500);
  const int pt_pack = AddPlan("PT x4", "PT Package", 30, 2000);
  OnDay(9);
  // Registering takes the joining payment. It is made on the 9th so that, once the clock moves to
  // the 10th, this is a payment too old to void.
  Register("Amina", monthly);                                  // GF-PAY-001, yesterday
  OnDay(10);
  const TPaymentRecord supplement = Sell(whey, 2);             // GF-PAY-002
  const TPaymentRecord pass = Sell(day_pass, 1);               // GF-PAY-003
  const TPaymentRecord package = Sell(pt_pack, 1);             // GF-PAY-004
  const TResult voided = Correct(pass.receipt_no, "void");     // GF-PAY-005
  ASSERT_TRUE(voided.ok) << voided.error;
  // Leaves 2000 - 500 = 1500 of the package, the figure that the refusals below are measured
  // against.
  const TResult refunded = Correct(package.receipt_no, "refund", "Client moved away", 500);  // GF-PAY-006
  ASSERT_TRUE(refunded.ok) << refunded.error;

  struct Case {
    std::string key;
    const char* kind;
    const char* reason;
    std::optional<double> amount;
    const char* error;
  };
  // Each row breaks one rule against the payments above. The refund of the voided pass names no
  // amount and still gets the "already voided" message, so that check comes before the one on what
  // is left. The 1500.01 refund is a single cent over the 1500 left, and the lower-case key shows
  // that receipts match in any case.
  const Case cases[] = {
      {supplement.receipt_no, "void", "  ", std::nullopt, "Please give a reason for the correction."},
      {supplement.receipt_no, "refund", "", 100, "Please give a reason for the correction."},
      {"GF-PAY-999", "void", "Typo", std::nullopt, "Payment not found."},
      {"", "refund", "Typo", std::nullopt, "Payment not found."},
      {"GF-PAY-001", "void", "Typo", std::nullopt, "Only today's payments can be voided; refund it instead."},
      {"gf-pay-005", "void", "Typo", std::nullopt, "A correction cannot itself be corrected."},
      {"GF-PAY-006", "refund", "Typo", 1, "A correction cannot itself be corrected."},
      {pass.receipt_no, "void", "Typo", std::nullopt, "This payment was already voided."},
      {pass.receipt_no, "refund", "Typo", std::nullopt, "This payment was already voided."},
      {package.receipt_no, "refund", "Typo", 1500.01,
       "The refund is more than what is left of this payment (KES 1,500.00)."},
      {package.receipt_no, "void", "Typo", std::nullopt,
       "Part of this payment was already refunded; refund the rest instead."},
      {supplement.receipt_no, "refund", "Typo", 0, "The refund amount must be greater than zero."},
      {supplement.receipt_no, "cancel", "Typo", std::nullopt, "A correction is either a void or a refund."},
  };
  // Counted after the setup, which has itself written six payments and two corrections, so that a
  // refusal leaving a stray row in either table is noticed.
  const int payments = CountRows("payments");
  const int corrections = CountRows("payment_corrections");
  for (const Case& c : cases) {
    const TResult result = Correct(c.key, c.kind, c.reason, c.amount);
    EXPECT_FALSE(result.ok) << c.key << " " << c.kind;
    EXPECT_EQ(result.error, c.error) << c.key << " " << c.kind;
    // A refused call must leave the outcome as it was constructed, without a half-filled
    // correction that a caller might print.
    EXPECT_EQ(result.outcome.correction.id, 0);
  }
  EXPECT_EQ(CountRows("payments"), payments);
  EXPECT_EQ(CountRows("payment_corrections"), corrections);
  // Ten tubs less the two sold. The refused voids of that sale must not have put any back.
  EXPECT_EQ(StockOf(whey), 8);

  // The currency of the refusal is the club's.
  TGymSettings settings;
  // The settings are saved as a whole record, so the current ones are read first and one field is
  // changed.
  Db().GetSettings(settings);
  settings.currency = "UGX";
  std::string error;
  ASSERT_TRUE(Db().SaveSettings(settings, error)) << error;
  // The refusals above wrote nothing, so 1500 is still left and asking for 2000 fails on the
  // amount.
  EXPECT_EQ(Correct(package.receipt_no, "refund", "Typo", 2000).error,
            "The refund is more than what is left of this payment (UGX 1,500.00).");
}

TEST_F(CorrectionsTest, AVoidIsANewNegativePaymentAndTheOriginalNeverChanges) {
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  const TMemberRecord amina = Register("Amina", monthly);
  // A copy taken before the void, to compare with the row read again afterwards.
  const TPaymentRecord original = Payment("GF-PAY-001");
  TClubClock::Freeze({2025, 6, 10, 21, 15, 0});

  // "1" is the payment's id, not its receipt number. The clock has moved later within the same
  // day, so the void is still allowed and its row must carry its own time, not that of the sale.
  const TResult voided = Correct("1", "void", "  Charged twice  ");
  ASSERT_TRUE(voided.ok) << voided.error;
  const TPaymentRecord& correction = voided.outcome.correction;
  EXPECT_EQ(voided.outcome.kind, "void");
  EXPECT_EQ(correction.receipt_no, "GF-PAY-002");
  EXPECT_DOUBLE_EQ(correction.amount, -2500);
  EXPECT_EQ(correction.item_name, "VOID of GF-PAY-001: Monthly");
  EXPECT_EQ(correction.category, "Membership");
  EXPECT_EQ(correction.member_id, amina.id);
  EXPECT_EQ(correction.member_no, amina.member_no);
  EXPECT_EQ(correction.member_name, "Amina");
  EXPECT_EQ(correction.payment_method, "Cash");
  // The original membership payment covers a period, but its reversal covers none.
  EXPECT_EQ(correction.valid_until, "");
  EXPECT_EQ(correction.created_at, "2025-06-10 21:15:00");
  EXPECT_EQ(voided.outcome.original.receipt_no, "GF-PAY-001");

  const TPaymentRecord after = Payment("GF-PAY-001");
  EXPECT_DOUBLE_EQ(after.amount, original.amount);
  EXPECT_EQ(after.item_name, original.item_name);
  EXPECT_EQ(after.created_at, original.created_at);

  // The link row is read straight from the table, to check that it joins the two payments by id
  // and keeps the signed amount and the trimmed reason.
  auto row = Db().OpenQuery("SELECT * FROM payment_corrections;");
  ASSERT_TRUE(row.executeStep());
  EXPECT_EQ(row.getColumn("payment_id").getInt(), original.id);
  EXPECT_EQ(row.getColumn("correction_payment_id").getInt(), correction.id);
  EXPECT_EQ(row.getColumn("kind").getString(), "void");
  EXPECT_DOUBLE_EQ(row.getColumn("amount").getDouble(), -2500);
  EXPECT_EQ(row.getColumn("reason").getString(), "Charged twice");
  EXPECT_EQ(row.getColumn("created_at").getString(), "2025-06-10 21:15:00");
}

TEST_F(CorrectionsTest, RefundsTakeWhatIsLeftAndNoMore) {
  const int pack = AddPlan("PT x4", "PT Package", 30, 2000);
  OnDay(2);
  const TPaymentRecord sale = Sell(pack, 1, "M-Pesa");
  OnDay(10);

  // The sale is eight days old, which would rule out a void but not a refund. The amount is
  // rounded to cents before it is used: 499.999 becomes 500, leaving exactly 1500.
  const TResult part = Correct(sale.receipt_no, "refund", "Missed a session", 499.999);
  ASSERT_TRUE(part.ok) << part.error;
  EXPECT_DOUBLE_EQ(part.outcome.correction.amount, -500);
  EXPECT_EQ(part.outcome.correction.item_name, "REFUND of " + sale.receipt_no + ": PT x4");
  EXPECT_EQ(part.outcome.correction.payment_method, "M-Pesa");

  const TResult rest = Correct(sale.receipt_no, "refund", "Moved away");
  ASSERT_TRUE(rest.ok) << rest.error;
  EXPECT_DOUBLE_EQ(rest.outcome.correction.amount, -1500);

  // A refund without an amount asks for the remainder, which is now 0. It is refused, so no
  // correction of zero is written.
  const TResult nothing_left = Correct(sale.receipt_no, "refund", "Again");
  EXPECT_FALSE(nothing_left.ok);
  EXPECT_EQ(nothing_left.error, "The refund is more than what is left of this payment (KES 0.00).");
}

// A void puts the units back on the shelf; a refund of goods leaves the stock alone (what comes back, if
// anything, is counted in by hand).
TEST_F(CorrectionsTest, AVoidedSupplementGoesBackIntoStock) {
  const int whey = AddPlan("Whey", "Supplement", 0, 1500, 20);
  // One unit is stored under the plain plan name, so "2x Shaker" could also be read as two units
  // of a plan called "Shaker". The void must find the plan itself and return one unit (4 -> 5).
  const int shaker = AddPlan("2x Shaker", "Supplement", 0, 300, 5);
  const int bars = AddPlan("Bars", "Supplement", 0, 100, 50);
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  const TMemberRecord amina = Register("Amina", monthly);

  TTillSale till_sale;
  TMemberRecord member;
  std::string error;
  // One sale with two lines gives a payment for each line, so a line can be voided alone. This
  // takes bars from 50 to 46 and whey from 20 to 18.
  ASSERT_TRUE(Db().RecordTillSale({amina.id, "", "Cash", "", {{bars, 4}, {whey, 2}}}, till_sale, member, error))
      << error;

  struct Case {
    const char* name;
    std::string receipt_no;
    const char* kind;
    int plan_id;
    int stock_after;
  };
  // Every sale is made first (whey 18 -> 12, shakers 5 -> 4), then each case corrects its own.
  const Case cases[] = {
      {"three units sold one sale at a time", Sell(whey, 3).receipt_no, "void", whey, 15},
      {"one unit, the plain item name", Sell(whey, 1).receipt_no, "void", whey, 16},
      {"a plan whose name looks like a quantity", Sell(shaker, 1).receipt_no, "void", shaker, 5},
      {"a till line", till_sale.lines[0].payment_receipt_no, "void", bars, 50},
      {"a refund", Sell(whey, 2).receipt_no, "refund", whey, 16},
  };
  // The order matters, since the whey cases build on each other: 12 + 3 = 15, then 15 + 1 = 16,
  // and the refund leaves 16. Voiding the bars line does not return the whey of the same till
  // sale.
  for (const Case& c : cases) {
    const TResult result = Correct(c.receipt_no, c.kind);
    ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
    EXPECT_EQ(StockOf(c.plan_id), c.stock_after) << c.name;
  }

  // A plan renamed since the sale is no longer found by the item name; its stock stays as it is.
  const TPaymentRecord old_sale = Sell(whey, 2);
  // Sold just before, this takes whey from 16 to 14. The new name no longer matches the payment's
  // item name, so the void still succeeds but 14 stays.
  Exec("UPDATE plans SET name = 'Whey Gold' WHERE id = " + std::to_string(whey) + ";");
  ASSERT_TRUE(Correct(old_sale.receipt_no, "void").ok);
  EXPECT_EQ(StockOf(whey), 14);
}

TEST_F(CorrectionsTest, RevenueFiguresAddTheCorrectionsUp) {
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  const int whey = AddPlan("Whey", "Supplement", 0, 1500, 10);
  Register("Amina", monthly);
  const TPaymentRecord supplement = Sell(whey, 2);

  TClubKpis before;
  Db().GetKpis(before);
  EXPECT_DOUBLE_EQ(before.total_revenue, 5500);

  // The two corrections take 1500 and 2500 off 5500, leaving 1500. Both fall in the month of the
  // sales, so the monthly figure matches the total.
  ASSERT_TRUE(Correct(supplement.receipt_no, "refund", "One tub damaged", 1500).ok);
  ASSERT_TRUE(Correct("GF-PAY-001", "void", "Registered twice").ok);
  TClubKpis after;
  Db().GetKpis(after);
  EXPECT_DOUBLE_EQ(after.total_revenue, 1500);
  EXPECT_DOUBLE_EQ(after.monthly_revenue, 1500);
  ASSERT_EQ(after.revenue_by_category.size(), 2u);
  EXPECT_EQ(after.revenue_by_category[0].category, "Supplement");
  EXPECT_DOUBLE_EQ(after.revenue_by_category[0].total, 1500);
  EXPECT_EQ(after.revenue_by_category[1].category, "Membership");
  // A correction carries the category of its original, so the void cancels the membership within
  // its own group: 2500 - 2500 = 0. The group stays in the list even at zero.
  EXPECT_DOUBLE_EQ(after.revenue_by_category[1].total, 0);
}

TEST_F(CorrectionsTest, CancellingAPTSessionRefundsWhatTheBookingTookWhenAsked) {
  int trainer_id = 0;
  std::string error;
  ASSERT_TRUE(Db().SaveTrainer({0, "Coach Otieno", "", "Yoga", 40, true}, trainer_id, error)) << error;
  // Books a new session (id 0) and returns its id. Saving also takes the 2000 payment, so the
  // three bookings below use up GF-PAY-001 to GF-PAY-003.
  const auto book = [&](const char* client) {
    TPTSessionRecord session;
    TPaymentRecord payment;
    EXPECT_TRUE(Db().SavePTSession({0, trainer_id, client, "", 2000, "Scheduled", "M-Pesa", "", ""}, session, payment,
                                   error))
        << error;
    return session.id;
  };
  const int with_refund = book("Amina");
  const int without_refund = book("Brian");
  const int older_booking = book("Chen");
  // A booking made before the booking's payment was remembered.
  Exec("DELETE FROM pt_session_payments WHERE session_id = " + std::to_string(older_booking) + ";");

  TPTSessionRecord session;
  std::optional<TCorrectionOutcome> refunded;
  ASSERT_TRUE(Db().CancelPTSession(with_refund, true, "Trainer ill", session, refunded, error)) << error;
  EXPECT_EQ(session.status, "Cancelled");
  ASSERT_TRUE(refunded.has_value());
  EXPECT_EQ(refunded->kind, "refund");
  EXPECT_DOUBLE_EQ(refunded->correction.amount, -2000);
  EXPECT_EQ(refunded->correction.item_name, "REFUND of GF-PAY-001: PT Session \xE2\x80\x94 Coach Otieno");
  EXPECT_EQ(refunded->original.receipt_no, "GF-PAY-001");

  // A blank reason is accepted here because no refund is asked for. The same `refunded` still
  // holds the first cancellation's refund, so finding it empty afterwards shows that the call
  // clears it.
  ASSERT_TRUE(Db().CancelPTSession(without_refund, false, "", session, refunded, error)) << error;
  EXPECT_EQ(session.status, "Cancelled");
  EXPECT_FALSE(refunded.has_value());
  ASSERT_TRUE(Db().CancelPTSession(older_booking, true, "No show", session, refunded, error)) << error;
  EXPECT_FALSE(refunded.has_value());
  // Three bookings and one refund. The other two cancellations wrote no payment.
  EXPECT_EQ(CountRows("payments"), 4);

  // Booked after the refund took GF-PAY-004, so its payment is GF-PAY-005, the receipt corrected
  // by hand below.
  const int fourth = book("Dana");
  struct Case {
    int session_id;
    bool refund;
    const char* reason;
    const char* error;
  };
  const Case refusals[] = {
      {with_refund, false, "", "This PT session is already cancelled."},
      {999, false, "", "PT session not found."},
      {fourth, true, " ", "Please give a reason for the correction."},
  };
  for (const Case& c : refusals) {
    EXPECT_FALSE(Db().CancelPTSession(c.session_id, c.refund, c.reason, session, refunded, error));
    EXPECT_EQ(error, c.error);
  }
  // The booking's payment refunded by hand before: the cancellation's refund is refused, and the session
  // stays booked.
  TCorrectionOutcome outcome;
  // With no amount given, this refunds the full 2000 and leaves nothing for the cancellation to
  // give back.
  ASSERT_TRUE(Db().CorrectPayment({"GF-PAY-005", "refund", std::nullopt, "Paid twice"}, outcome, error)) << error;
  EXPECT_FALSE(Db().CancelPTSession(fourth, true, "Trainer ill", session, refunded, error));
  EXPECT_EQ(error, "The refund is more than what is left of this payment (KES 0.00).");
  // Read from the table, because the session record filled by a refused call says nothing about
  // what was stored.
  auto status = Db().OpenQuery("SELECT status FROM pt_sessions WHERE id = " + std::to_string(fourth) + ";");
  ASSERT_TRUE(status.executeStep());
  EXPECT_EQ(status.getColumn(0).getString(), "Scheduled");
}

}  // namespace
