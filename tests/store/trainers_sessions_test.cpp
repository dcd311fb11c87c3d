// Trainers on commission and PT sessions: validation, the trainer's cut, booking payments and updates.
#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

// Tests SaveTrainer and SavePTSession on a store whose clock is frozen. A request with id 0 books
// a session: the trainer's commission fixes the cut, and a payment is written beside the session
// unless the booking is cancelled. A request with a non-zero id updates that session's status and
// notes and takes no payment. Results are checked in the returned records and, through Stored, in
// the pt_sessions row itself.
class TrainersTest : public StoreTest {
 protected:
  int AddTrainer(const std::string& name, double commission, bool active = true) {
    int id = 0;
    std::string error;
    EXPECT_TRUE(Db().SaveTrainer({0, name, " 0700 ", "boxing", commission, active}, id, error)) << error;
    return id;
  }
  bool Book(TPTSessionRequest request, TPTSessionRecord& session, TPaymentRecord& payment, std::string& error) {
    return Db().SavePTSession(request, session, payment, error);
  }
  TPTSessionRecord Stored(int id) {
    auto row = Db().OpenQuery("SELECT * FROM pt_sessions WHERE id = :id;");
    row.bind(":id", id);
    TPTSessionRecord session;
    // An id without a row gives a default record instead of a failure here, so the caller's own
    // expectations have to catch it.
    if (row.executeStep()) TGymFitDB::ReadSessionRow(row, session);
    return session;
  }
};

TEST_F(TrainersTest, CommissionBoundsAndNormalisation) {
  struct Case {
    double commission;
    bool ok;
  };
  // Both ends of 0 to 100 are accepted; the other two values lie just outside.
  for (const Case& c : {Case{100, true}, Case{0, true}, Case{100.01, false}, Case{-0.5, false}}) {
    int id = 0;
    std::string error;
    EXPECT_EQ(Db().SaveTrainer({0, "Coach", "", "", c.commission, true}, id, error), c.ok) << c.commission;
    EXPECT_EQ(error, c.ok ? "" : "Trainer commission % must be between 0 and 100.") << c.commission;
  }
  int id = 0;
  std::string error;
  EXPECT_FALSE(Db().SaveTrainer({0, "  ", "", "", 40, true}, id, error));
  EXPECT_EQ(error, "Trainer full name is required.");

  const int trainer_id = AddTrainer("  Otieno ", 33.333);
  TTrainerRecord trainer;
  ASSERT_TRUE(Db().GetTrainer(trainer_id, trainer));
  EXPECT_EQ(trainer.full_name, "Otieno");
  EXPECT_EQ(trainer.phone, "0700");
  EXPECT_EQ(trainer.specialty, "HIIT & Boxing");
  EXPECT_DOUBLE_EQ(trainer.commission_pct, 33.33);
  EXPECT_TRUE(trainer.active);
}

TEST_F(TrainersTest, TrainerCutIsRoundedFromTheUnroundedFee) {
  struct Case {
    double commission, fee, cut, stored_fee;
  };
  // 33.3% of 333.33 is 110.99889, kept as 111.0; 12.5% of 10.1 is 1.2625, kept as 1.26. At 100%
  // the fee of 1999.999 and its cut both come out as 2000.0, so the stored fee is rounded to cents
  // as well.
  for (const Case& c : {Case{40, 2500, 1000.0, 2500}, Case{33.3, 333.33, 111.0, 333.33},
                        Case{100, 1999.999, 2000.0, 2000.0}, Case{0, 500, 0.0, 500}, Case{12.5, 10.1, 1.26, 10.1}}) {
    const int trainer_id = AddTrainer("Coach", c.commission);
    TPTSessionRecord session;
    TPaymentRecord payment;
    std::string error;
    ASSERT_TRUE(Book({0, trainer_id, "Client", "", c.fee, "", "cash", "", ""}, session, payment, error)) << error;
    EXPECT_DOUBLE_EQ(session.trainer_cut, c.cut) << c.fee;
    EXPECT_DOUBLE_EQ(session.fee, c.stored_fee) << c.fee;
    EXPECT_DOUBLE_EQ(Stored(session.id).trainer_cut, c.cut) << c.fee;
  }
}

TEST_F(TrainersTest, BookingWritesTheSessionAndItsPayment) {
  const int trainer_id = AddTrainer("Otieno", 40, false);  // inactive trainers can still be booked
  TPTSessionRecord session;
  TPaymentRecord payment;
  std::string error;
  ASSERT_TRUE(Book({0, trainer_id, " Amina ", "2025-07-01 18:00", 2500, "done", "Visa card", "", " legs "}, session,
                   payment, error))
      << error;
  EXPECT_EQ(session.trainer_name, "Otieno");
  EXPECT_EQ(session.member_name, "Amina");
  EXPECT_EQ(session.session_date, "2025-07-01 18:00");
  // "done" is not one of the status words, so it falls back to Scheduled rather than to Completed.
  EXPECT_EQ(session.status, "Scheduled");
  EXPECT_EQ(session.notes, "legs");
  const TPTSessionRecord stored = Stored(session.id);
  EXPECT_EQ(stored.status, "Scheduled");
  EXPECT_EQ(stored.notes, "legs");
  EXPECT_EQ(payment.receipt_no, "GF-PAY-001");
  // The booking names its member as free text; the payment keeps that name with no member id or
  // number.
  EXPECT_EQ(payment.member_id, 0);
  EXPECT_EQ(payment.member_no, "");
  EXPECT_EQ(payment.member_name, "Amina");
  // The three escapes are the UTF-8 bytes of an em dash. The space ends the last one; a hex digit
  // straight after it would be read as part of it.
  EXPECT_EQ(payment.item_name, "PT Session \xE2\x80\x94 Otieno");
  EXPECT_EQ(payment.category, "PT Session");
  EXPECT_DOUBLE_EQ(payment.amount, 2500);
  EXPECT_EQ(payment.payment_method, "Card");
  EXPECT_EQ(payment.valid_until, "");
  EXPECT_EQ(payment.nfc_qr_code, "");
}

TEST_F(TrainersTest, CancelledBookingsAreNotChargedAndShortDatesMeanToday) {
  const int trainer_id = AddTrainer("Otieno", 40);
  TPTSessionRecord session;
  TPaymentRecord payment;
  std::string error;
  // The date lacks its leading zeros, so it is not accepted and the frozen day takes its place.
  ASSERT_TRUE(Book({0, trainer_id, "Amina", "2025-7-1", 2500, "cancelled", "", "", ""}, session, payment, error));
  EXPECT_EQ(session.status, "Cancelled");
  EXPECT_EQ(session.session_date, "2025-06-10");
  EXPECT_EQ(payment.id, 0);
  EXPECT_EQ(CountRows("payments"), 0);
}

TEST_F(TrainersTest, BookingRefusalsWriteNothing) {
  const int trainer_id = AddTrainer("Otieno", 40);
  struct Case {
    TPTSessionRequest request;
    const char* error;
  };
  // Each request has one fault and must give the message for it. The last has a valid trainer,
  // name and fee, but its id of 42 makes it an update of a session that does not exist.
  for (const Case& c : {Case{{0, 99, "Amina", "", 2500, "", "", "", ""}, "Selected personal trainer was not found."},
                        Case{{0, trainer_id, " ", "", 2500, "", "", "", ""},
                             "Member name is required for PT session booking."},
                        Case{{0, trainer_id, "Amina", "", 0, "", "", "", ""}, "PT session fee must be greater than zero."},
                        Case{{0, trainer_id, "Amina", "", -5, "", "", "", ""}, "PT session fee must be greater than zero."},
                        Case{{42, trainer_id, "Amina", "", 2500, "completed", "", "", ""}, "PT session not found."}}) {
    TPTSessionRecord session;
    TPaymentRecord payment;
    std::string error;
    EXPECT_FALSE(Book(c.request, session, payment, error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(CountRows("pt_sessions"), 0);
  EXPECT_EQ(CountRows("payments"), 0);
}

TEST_F(TrainersTest, UpdatesChangeOnlyStatusAndNotes) {
  const int trainer_id = AddTrainer("Otieno", 40);
  TPTSessionRecord booked;
  TPaymentRecord payment;
  std::string error;
  ASSERT_TRUE(Book({0, trainer_id, "Amina", "2025-06-12", 2500, "", "cash", "", "first"}, booked, payment, error));

  // A commission change later does not move the cut already booked.
  int same = 0;
  // Saving with the existing id edits that trainer. At 60% a cut worked out again would be 1500;
  // the session has to keep 1000, which is 40% of 2500.
  ASSERT_TRUE(Db().SaveTrainer({trainer_id, "Otieno", "", "", 60, true}, same, error));

  TPTSessionRecord updated;
  TPaymentRecord none;
  // An update ignores the other member name and the fee of 9999, accepts a trainer id of 0, and
  // lets blank notes leave the old ones standing.
  ASSERT_TRUE(Book({booked.id, 0, "Someone else", "2030-01-01", 9999, "Completed", "", "", "  "}, updated, none, error));
  EXPECT_EQ(updated.status, "Completed");
  EXPECT_EQ(updated.notes, "first");
  EXPECT_EQ(updated.member_name, "Amina");
  EXPECT_DOUBLE_EQ(updated.fee, 2500);
  EXPECT_DOUBLE_EQ(updated.trainer_cut, 1000);
  EXPECT_EQ(none.id, 0);

  // An empty status is read as Scheduled, not as unchanged, so this update also takes the session
  // out of Completed.
  ASSERT_TRUE(Book({booked.id, 0, "", "", 0, "", "", "", "moved"}, updated, none, error));
  const TPTSessionRecord stored = Stored(booked.id);
  EXPECT_EQ(stored.status, "Scheduled");
  EXPECT_EQ(stored.notes, "moved");
  EXPECT_DOUBLE_EQ(stored.trainer_cut, 1000);

  ASSERT_TRUE(Book({booked.id, 0, "", "", 0, "CANCELLED", "", "", ""}, updated, none, error));
  EXPECT_EQ(Stored(booked.id).status, "Cancelled");
  EXPECT_EQ(CountRows("payments"), 1);  // the paid booking keeps its payment
}

}  // namespace
