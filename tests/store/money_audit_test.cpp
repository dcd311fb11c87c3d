// The money desk in the audit trail and on the staff's account: every sale, till sale, PT booking and
// cancellation, void and refund leaves an entry by the acting member of staff, a refusal leaves none, and
// the cash-up adds the day up by who took the money.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

// Runs sales, bookings, cancellations and corrections under named members of staff and compares
// the audit entries and cash-up totals they leave behind. SetActingStaff is called before each
// group of operations, and what is written afterwards carries that name. The operations share one
// database and one run of receipt numbers, starting with the registration in SetUp, so their order
// decides the numbers the later expectations name. Refused operations are checked by comparing the
// size of the trail before and after.
class MoneyAuditTest : public StoreTest {
 protected:
  // Amina's registration takes GF-PAY-001 before any staff name is set, so later receipts start at
  // 002. Her 30 days from 2025-06-10 end on 2025-07-10, the date the renewal below starts from.
  void SetUp() override {
    StoreTest::SetUp();
    monthly_ = AddPlan("Monthly", "Membership", 30, 2500);
    whey_ = AddPlan("Whey", "Supplement", 0, 1500, 10);
    std::string error;
    ASSERT_TRUE(Db().SaveTrainer({0, "Coach Otieno", "", "Yoga", 40, true}, trainer_, error)) << error;
    amina_ = Register("Amina", monthly_);  // GF-PAY-001, by the front desk
  }

  // Asks for only as many entries as a step should have written, newest first, so earlier steps
  // stay out of the comparison.
  std::vector<TAuditEntry> Newest(int count) {
    TAuditPage page;
    Db().ReadAudit({"", "", "", 0, count}, page);
    return page.entries;
  }

  int monthly_ = 0;
  int whey_ = 0;
  int trainer_ = 0;
  TMemberRecord amina_;
};

TEST_F(MoneyAuditTest, EachMoneyOperationLeavesItsEntriesByTheActingStaff) {
  struct TExpected {
    const char* action;
    const char* subject;
    const char* details;
  };
  // Steps build on each other: a later one may void a receipt or cancel a session made by an
  // earlier one. Adding, removing or moving a step shifts receipt and session numbers in those
  // after it.
  struct TStep {
    const char* staff;
    std::function<bool(TGymFitDB&, std::string&)> operation;
    std::vector<TExpected> entries;  // newest first
  };
  const std::vector<TStep> steps = {
      {"desk.amy",
       [&](TGymFitDB& db, std::string& error) {
         TPaymentRecord payment;
         int remaining = 0;
         return db.RecordSupplementSale({whey_, 2, "", "Cash", ""}, payment, remaining, error);
       },
       {{"Sale", "Walk-In Customer", "2x Whey; KES 3,000.00 by Cash, GF-PAY-002"}}},
      {"desk.amy",
       [&](TGymFitDB& db, std::string& error) {
         // One Whey at 1,500 and one Monthly at 2,500 make 4,000, but each line is its own
         // payment, so the renewal names GF-PAY-004. The renewal entry is written before the sale
         // entry. "mpesa" is stored as M-Pesa, and 30 days are added to the old expiry, not to
         // today.
         TTillSale sale;
         TMemberRecord member;
         return db.RecordTillSale({amina_.id, "", "mpesa", "", {{whey_, 1}, {monthly_, 1}}}, sale, member, error);
       },
       {{"Till sale", "GF-1001 (Amina)", "GF-SALE-000001: Whey, Monthly; KES 4,000.00 by M-Pesa"},
        {"Renewal", "GF-1001 (Amina)",
         "Monthly, expiry: 2025-07-10 -> 2025-08-09; KES 2,500.00 by M-Pesa, GF-PAY-004"}}},
      {"shift.dee",
       [&](TGymFitDB& db, std::string& error) {
         // Id 0 creates a session and the blank status becomes Scheduled, which is charged at
         // once.
         TPTSessionRecord session;
         TPaymentRecord payment;
         return db.SavePTSession({0, trainer_, "Ben", "2025-06-12", 2000, "", "M-Pesa", "", ""}, session, payment,
                                 error);
       },
       {{"PT booking", "PT #1 (Ben with Coach Otieno, 2025-06-12)", "Scheduled; KES 2,000.00 by M-Pesa, GF-PAY-005"}}},
      {"shift.dee",
       [&](TGymFitDB& db, std::string& error) {
         // Cancels the session booked in the step above. The refund is entered first and the
         // cancellation after it, naming the refund's receipt; the reason loses its outer spaces
         // in both.
         TPTSessionRecord session;
         std::optional<TCorrectionOutcome> refunded;
         return db.CancelPTSession(1, true, " Trainer ill ", session, refunded, error);
       },
       {{"PT cancellation", "PT #1 (Ben with Coach Otieno, 2025-06-12)",
         "status: Scheduled -> Cancelled; reason: Trainer ill; refunded as GF-PAY-006"},
        {"Refund", "GF-PAY-005 (Ben)",
         "PT Session \xE2\x80\x94 Coach Otieno, KES 2,000.00; -KES 2,000.00 by M-Pesa, GF-PAY-006; reason: "
         "Trainer ill"}}},
      {"admin",
       [&](TGymFitDB& db, std::string& error) {
         // A void carries no amount: the whole 3,000 is reversed under a receipt of its own.
         TCorrectionOutcome outcome;
         return db.CorrectPayment({"GF-PAY-002", "void", std::nullopt, "Rang up twice"}, outcome, error);
       },
       {{"Void", "GF-PAY-002 (Walk-In Customer)",
         "2x Whey, KES 3,000.00; -KES 3,000.00 by Cash, GF-PAY-007; reason: Rang up twice"}}},
      {"admin",
       [&](TGymFitDB& db, std::string& error) {
         // A refund may be partial, here 500 of the 2,500 paid at registration.
         TCorrectionOutcome outcome;
         return db.CorrectPayment({"GF-PAY-001", "refund", 500, "Paid for a week too many"}, outcome, error);
       },
       {{"Refund", "GF-PAY-001 (Amina)",
         "Monthly, KES 2,500.00; -KES 500.00 by Cash, GF-PAY-008; reason: Paid for a week too many"}}},
      {"desk.amy",
       [&](TGymFitDB& db, std::string& error) {
         // A session saved as already cancelled takes a session number but no payment, so the next
         // receipt is still GF-PAY-009.
         TPTSessionRecord session;
         TPaymentRecord payment;
         return db.SavePTSession({0, trainer_, "Chen", "2025-06-13", 1500, "Cancelled", "Cash", "", ""}, session,
                                 payment, error);
       },
       {{"PT booking", "PT #2 (Chen with Coach Otieno, 2025-06-13)", "Cancelled; not charged"}}},
      {"shift.dee",
       [&](TGymFitDB& db, std::string& error) {
         TPTSessionRecord session;
         TPaymentRecord payment;
         if (!db.SavePTSession({0, trainer_, "Dana", "2025-06-14", 1500, "", "Cash", "", ""}, session, payment,
                               error)) {
           return false;
         }
         // Saving the same id with only a status cancels the booking: the blank name, trainer and
         // date keep their booked values, as the subject shows. This path gives no money back.
         return db.SavePTSession({session.id, 0, "", "", 0, "cancelled", "", "", ""}, session, payment, error);
       },
       {{"PT cancellation", "PT #3 (Dana with Coach Otieno, 2025-06-14)",
         "status: Scheduled -> Cancelled; no refund"},
        {"PT booking", "PT #3 (Dana with Coach Otieno, 2025-06-14)", "Scheduled; KES 1,500.00 by Cash, GF-PAY-009"}}},
  };
  for (const TStep& step : steps) {
    Db().SetActingStaff(step.staff);
    std::string error;
    // Stops at the first failure, because the steps after it would expect receipts that were never
    // issued.
    ASSERT_TRUE(step.operation(Db(), error)) << step.entries[0].action << ": " << error;
    const std::vector<TAuditEntry> entries = Newest(static_cast<int>(step.entries.size()));
    ASSERT_EQ(entries.size(), step.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].actor, step.staff) << step.entries[i].action;
      EXPECT_EQ(entries[i].action, step.entries[i].action);
      EXPECT_EQ(entries[i].subject, step.entries[i].subject) << step.entries[i].action;
      EXPECT_EQ(entries[i].details, step.entries[i].details) << step.entries[i].action;
    }
  }

  // Refusals leave nothing in the trail.
  TAuditPage before;
  Db().ReadAudit({}, before);
  TCorrectionOutcome outcome;
  std::string error;
  // GF-PAY-002 was voided in an earlier step, and a second void is refused.
  EXPECT_FALSE(Db().CorrectPayment({"GF-PAY-002", "void", std::nullopt, "Again"}, outcome, error));
  TTillSale sale;
  TMemberRecord member;
  // The Monthly line has no member to renew, so the whole sale is refused, Whey included. The next
  // test sells Whey alone without a member.
  EXPECT_FALSE(Db().RecordTillSale({0, "", "Cash", "", {{whey_, 1}, {monthly_, 1}}}, sale, member, error));
  TPTSessionRecord session;
  std::optional<TCorrectionOutcome> refunded;
  EXPECT_FALSE(Db().CancelPTSession(1, false, "", session, refunded, error));
  TAuditPage after;
  Db().ReadAudit({}, after);
  EXPECT_EQ(after.total, before.total);
}

TEST_F(MoneyAuditTest, CorrectionsAndTillSalesKeepTheirStaffAndTheCashUpAddsUpByStaff) {
  std::string error;
  Db().SetActingStaff("desk.amy");
  TTillSale sale;
  TMemberRecord member;
  ASSERT_TRUE(Db().RecordTillSale({0, "", "Cash", "", {{whey_, 2}}}, sale, member, error)) << error;  // GF-PAY-002
  EXPECT_EQ(sale.staff, "desk.amy");
  TPaymentRecord payment;
  int remaining = 0;
  ASSERT_TRUE(Db().RecordSupplementSale({whey_, 1, "", "Card", ""}, payment, remaining, error)) << error;  // 003

  // The void is made by someone other than the person who took the payment, so the cash-up has to
  // choose between them.
  Db().SetActingStaff("shift.dee");
  TCorrectionOutcome outcome;
  ASSERT_TRUE(Db().CorrectPayment({"GF-PAY-003", "void", std::nullopt, "Card declined"}, outcome, error)) << error;

  TCashUp cash_up;
  Db().ReadCashUp("2025-06-10", cash_up);
  ASSERT_EQ(cash_up.corrections_list.size(), 1u);
  EXPECT_EQ(cash_up.corrections_list[0].staff, "shift.dee");
  struct TTotal {
    const char* staff;
    int count;
    double amount;
  };
  // desk.amy keeps both sales, 3,000 + 1,500, even though the second was voided; the -1,500 counts
  // against shift.dee, who made the void. The registration stays with Front desk.
  const TTotal expected[] = {{"Front desk", 1, 2500}, {"desk.amy", 2, 4500}, {"shift.dee", 1, -1500}};
  // Sizes must match before the loop, which indexes expected by the position in by_staff.
  ASSERT_EQ(cash_up.by_staff.size(), std::size(expected));
  for (std::size_t i = 0; i < cash_up.by_staff.size(); ++i) {
    EXPECT_EQ(cash_up.by_staff[i].name, expected[i].staff);
    EXPECT_EQ(cash_up.by_staff[i].count, expected[i].count) << expected[i].staff;
    EXPECT_DOUBLE_EQ(cash_up.by_staff[i].amount, expected[i].amount) << expected[i].staff;
  }
}

}  // namespace
