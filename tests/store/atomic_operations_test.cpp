// Every operation that writes several rows is all or nothing: a failure at its last write leaves the
// database exactly as it was, and the store goes on working.
#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store_fixture.h"

namespace {

// One operation and the write at which it is made to fail. The table below holds the cases, and
// the test runs once for each.
struct TFailureCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Makes the operation's later write fail; its earlier writes have run by then.
  const char* failing_write;
  // Called twice on the same database: the first call must throw, the second must return true. It
  // can therefore rely only on what SetUp stored.
  std::function<bool(TGymFitDB&)> operation;
};

class AtomicOperationTest : public StoreTest, public testing::WithParamInterface<TFailureCase> {
 protected:
  // The order matters, because the cases refer to these rows by number: plan 1 is Monthly, plan 2
  // is Whey with a stock of 10, plan 3 is Day Pass. The trainer is number 1, and Amina is member
  // GF-1001 with payment GF-PAY-001.
  void SetUp() override {
    StoreTest::SetUp();
    AddPlan("Monthly", "Membership", 30, 3000);
    AddPlan("Whey", "Supplement", 0, 4500, 10);
    AddPlan("Day Pass", "Day Pass", 1, 400);
    int trainer_id = 0;
    std::string error;
    ASSERT_TRUE(Db().SaveTrainer({0, "Coach Otieno", "0722", "Yoga", 40, true}, trainer_id, error)) << error;
    Register("Amina", 1);
  }

  // Every row of every table, in order, as text: two equal dumps are two equal databases.
  std::string Dump() {
    std::string dump;
    // sqlite_sequence holds SQLite's AUTOINCREMENT counters, so a row number used up by a failed
    // attempt shows as well. A table missing from this list is not compared, so a new one has to
    // be added here.
    for (const char* table :
         {"settings", "plans", "members", "checkins", "trainers", "pt_sessions", "payments", "sqlite_sequence",
          "audit_trail", "payment_staff", "payment_corrections", "pt_session_payments", "till_sales",
          "till_sale_lines"}) {
      auto rows = Db().OpenQuery(std::string("SELECT * FROM ") + table + " ORDER BY rowid;");
      dump += table;
      dump += ":\n";
      while (rows.executeStep()) {
        for (int column = 0; column < rows.getColumnCount(); ++column) {
          dump += rows.getColumn(column).getString();
          dump += '|';
        }
        dump += '\n';
      }
    }
    return dump;
  }
};

TEST_P(AtomicOperationTest, FailureAtTheLastWriteLeavesNothingBehind) {
  const TFailureCase& failure = GetParam();
  const std::string before = Dump();
  // For the Void case this gives "CREATE TRIGGER boom BEFORE INSERT ON payment_corrections BEGIN
  // ...". ABORT undoes only the statement that fired the trigger and keeps the transaction open
  // with its earlier writes, so it is the operation's own rollback that is tested.
  Exec(std::string("CREATE TRIGGER boom ") + failure.failing_write + " BEGIN SELECT RAISE(ABORT, 'boom'); END;");

  // Returning false is not enough: the SQLite error has to reach the caller.
  EXPECT_THROW(failure.operation(Db()), SQLite::Exception);
  EXPECT_EQ(Dump(), before);

  // No transaction was left open, and no number was used up: the same operation now goes through.
  Exec("DROP TRIGGER boom;");
  EXPECT_TRUE(failure.operation(Db()));
  // Shows that the operation really writes to the dumped tables. Without this, one that changed
  // nothing would pass the comparison above.
  EXPECT_NE(Dump(), before);
}

const TFailureCase kFailureCases[] = {
    {"Registration", "BEFORE INSERT ON payments",
     [](TGymFitDB& db) {
       TMemberRecord member;
       TPaymentRecord payment;
       std::string error;
       const bool done =
           db.RegisterMember({"Brian", "0711", 1, "", "", "", "Cash", ""}, member, payment, error);
       // Reached only in the second call, since the first one throws above. These numbers follow
       // directly on Amina's GF-1001 and GF-PAY-001, so a number lost to the failed attempt would
       // show here.
       EXPECT_EQ(member.member_no, "GF-1002");
       EXPECT_EQ(payment.receipt_no, "GF-PAY-002");
       return done;
     }},
    {"Renewal", "BEFORE INSERT ON payments",
     [](TGymFitDB& db) {
       TMemberRecord member;
       TPaymentRecord payment;
       std::string error;
       return db.MemberAction({1, "", 0, "renew", "Cash", ""}, member, payment, error);
     }},
    {"WalkIn", "BEFORE INSERT ON checkins",
     [](TGymFitDB& db) {
       TCheckinOutcome outcome;
       return db.CheckInMember({0, "", "walk-in", true, "Guest", "Cash", "", ""}, outcome);
     }},
    {"MemberCheckin", "BEFORE UPDATE ON members",
     [](TGymFitDB& db) {
       TCheckinOutcome outcome;
       // The return value alone does not say that the member was let in, so granted is required
       // too.
       return db.CheckInMember({0, "GF-1001", "QR/NFC", false, "", "", "", ""}, outcome) && outcome.granted;
     }},
    {"SupplementSale", "BEFORE INSERT ON payments",
     [](TGymFitDB& db) {
       TPaymentRecord payment;
       int remaining = 0;
       std::string error;
       const bool done = db.RecordSupplementSale({2, 3, "Walk-In", "Cash", ""}, payment, remaining, error);
       // 10 in stock less 3 sold. Had the failed attempt kept its deduction, the second call would
       // leave 4.
       EXPECT_EQ(remaining, 7);
       return done;
     }},
    {"PTSessionBooking", "BEFORE INSERT ON payments",
     [](TGymFitDB& db) {
       TPTSessionRecord session;
       TPaymentRecord payment;
       std::string error;
       return db.SavePTSession({0, 1, "Amina", "", 2500, "Scheduled", "Cash", "", ""}, session, payment, error);
     }},
    {"PTSessionBookingRemembersItsPayment", "BEFORE INSERT ON pt_session_payments",
     [](TGymFitDB& db) {
       // The same booking as in the case above, stopped at a different write: the row in
       // pt_session_payments instead of the payment.
       TPTSessionRecord session;
       TPaymentRecord payment;
       std::string error;
       return db.SavePTSession({0, 1, "Amina", "", 2500, "Scheduled", "Cash", "", ""}, session, payment, error);
     }},
    {"Void", "BEFORE INSERT ON payment_corrections",
     [](TGymFitDB& db) {
       TCorrectionOutcome outcome;
       std::string error;
       return db.CorrectPayment({"GF-PAY-001", "void", std::nullopt, "Typo"}, outcome, error);
     }},
    {"TillSale", "BEFORE INSERT ON till_sale_lines",
     [](TGymFitDB& db) {
       TTillSale sale;
       TMemberRecord member;
       std::string error;
       // The three lines name plans 1, 2 and 3, so a single sale covers a membership, a supplement
       // and a day pass.
       return db.RecordTillSale({1, "", "Cash", "", {{1, 1}, {2, 2}, {3, 1}}}, sale, member, error);
     }},
    // A wider alert window turns the member "Expiring", so the status refresh rewrites the member row.
    {"SettingsWithStatusRefresh", "BEFORE UPDATE ON members",
     [](TGymFitDB& db) {
       TGymSettings settings;
       // Loading the stored settings first keeps the other fields as they are, so the save changes
       // only the alert window.
       db.GetSettings(settings);
       // The Monthly plan runs 30 days, so Amina's end date falls inside a window of 60.
       settings.expiry_alert_days = 60;
       std::string error;
       return db.SaveSettings(settings, error);
     }},
    // The audit entry and the payment's staff land with the change they record.
    {"RegistrationAuditEntry", "BEFORE INSERT ON audit_trail",
     [](TGymFitDB& db) {
       TMemberRecord member;
       TPaymentRecord payment;
       std::string error;
       // The same call as in the Registration case, now stopped at the audit entry instead of the
       // payment.
       return db.RegisterMember({"Brian", "0711", 1, "", "", "", "Cash", ""}, member, payment, error);
     }},
    {"FreezeAuditEntry", "BEFORE INSERT ON audit_trail",
     [](TGymFitDB& db) {
       TMemberRecord member;
       TPaymentRecord payment;
       std::string error;
       return db.MemberAction({1, "", 0, "freeze", "", ""}, member, payment, error);
     }},
    {"PlanSaveAuditEntry", "BEFORE INSERT ON audit_trail",
     [](TGymFitDB& db) {
       int plan_id = 0;
       std::string error;
       return db.SavePlan({0, "Quarterly", "Membership", 90, 8000, 0, true}, plan_id, error);
     }},
    {"TrainerSaveAuditEntry", "BEFORE INSERT ON audit_trail",
     [](TGymFitDB& db) {
       int trainer_id = 0;
       std::string error;
       // The id 1 makes this a change to the trainer from SetUp, with Boxing and 50 in place of
       // Yoga and 40, whereas id 0 there added a new one.
       return db.SaveTrainer({1, "Coach Otieno", "0722", "Boxing", 50, true}, trainer_id, error);
     }},
    {"SettingsAuditEntry", "BEFORE INSERT ON audit_trail",
     [](TGymFitDB& db) {
       TGymSettings settings;
       db.GetSettings(settings);
       settings.tagline = "Lift heavy";
       std::string error;
       return db.SaveSettings(settings, error);
     }},
    {"SupplementSaleStaff", "BEFORE INSERT ON payment_staff",
     [](TGymFitDB& db) {
       TPaymentRecord payment;
       int remaining = 0;
       std::string error;
       // The same sale as in the SupplementSale case, stopped at the row in payment_staff. The
       // next case stops it at the audit entry.
       return db.RecordSupplementSale({2, 3, "Walk-In", "Cash", ""}, payment, remaining, error);
     }},
    {"SupplementSaleAuditEntry", "BEFORE INSERT ON audit_trail",
     [](TGymFitDB& db) {
       TPaymentRecord payment;
       int remaining = 0;
       std::string error;
       return db.RecordSupplementSale({2, 3, "Walk-In", "Cash", ""}, payment, remaining, error);
     }},
    {"PTSessionBookingAuditEntry", "BEFORE INSERT ON audit_trail",
     [](TGymFitDB& db) {
       TPTSessionRecord session;
       TPaymentRecord payment;
       std::string error;
       return db.SavePTSession({0, 1, "Amina", "", 2500, "Scheduled", "Cash", "", ""}, session, payment, error);
     }},
    {"VoidAuditEntry", "BEFORE INSERT ON audit_trail",
     [](TGymFitDB& db) {
       TCorrectionOutcome outcome;
       std::string error;
       return db.CorrectPayment({"GF-PAY-001", "void", std::nullopt, "Typo"}, outcome, error);
     }},
    // The last entry of a till sale, after the renewal's own.
    {"TillSaleAuditEntry", "BEFORE INSERT ON audit_trail WHEN NEW.action = 'Till sale'",
     [](TGymFitDB& db) {
       // Without the WHEN condition the trigger would already fire at the renewal's entry, and the
       // sale would be stopped at an earlier point than intended.
       TTillSale sale;
       TMemberRecord member;
       std::string error;
       return db.RecordTillSale({1, "", "Cash", "", {{1, 1}, {2, 2}, {3, 1}}}, sale, member, error);
     }},
};

// The function supplies the last part of each test's name, as in
// "Operations/AtomicOperationTest.FailureAtTheLastWriteLeavesNothingBehind/Void". Without it
// GoogleTest would number the cases.
INSTANTIATE_TEST_SUITE_P(Operations, AtomicOperationTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<TFailureCase>& info) { return info.param.name; });

}  // namespace
