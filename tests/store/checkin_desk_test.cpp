// The check-in desk: every outcome with its stored row and visit count, lookups, and walk-in day passes.
#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

// Each test sends a request to the desk through CheckIn and compares the returned outcome with the
// row read back from the checkins table. MemberWith prepares members in states that registering
// alone would not give, by writing expiry and status straight into the database. The clock stands
// at 2025-06-10 09:30, and the days left are counted from that date. Known members get a row
// whether they are let in or refused, unknown ones get none, and walk-ins also get a payment.
class CheckinTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    plan_id_ = AddPlan("Monthly", "Membership", 30, 3000);
  }
  // A registered member whose stored expiry and status are then set directly.
  TMemberRecord MemberWith(const std::string& expiry, const std::string& status) {
    // The counter gives each member a different name. The returned record is the one from
    // registration, so it still holds the old expiry and status; use it for its id, number and
    // code only.
    TMemberRecord member = Register("Member " + std::to_string(++count_), plan_id_);
    auto update = Db().OpenQuery("UPDATE members SET expiry_date = :e, status = :s WHERE id = :id;");
    update.bind(":e", expiry);
    update.bind(":s", status);
    update.bind(":id", member.id);
    update.exec();
    return member;
  }
  TCheckinOutcome CheckIn(TCheckinRequest request) {
    TCheckinOutcome outcome;
    // Keeps the call's own result, which tells whether a check-in was written. It is true for a
    // refused member as well, so it does not mean access was granted.
    written_ = Db().CheckInMember(request, outcome);
    return outcome;
  }
  TCheckinRecord StoredCheckin(int id) {
    auto row = Db().OpenQuery("SELECT * FROM checkins WHERE id = :id;");
    row.bind(":id", id);
    TCheckinRecord checkin;
    // With no such row the record stays at its defaults, and the comparisons in the test fail.
    if (row.executeStep()) TGymFitDB::ReadCheckinRow(row, checkin);
    return checkin;
  }

  int plan_id_ = 0;
  int count_ = 0;
  bool written_ = false;
};

TEST_F(CheckinTest, EveryMemberOutcomeWithItsStoredNoteAndCounter) {
  struct Case {
    const char* expiry;
    const char* status;
    bool granted;
    const char* code;
    const char* access_result;
    const char* note;
    int visits;
  };
  // The last day still counts: an expiry of 2025-06-10 leaves 0 days and is let in, while
  // 2025-06-09 is refused although its status says Active. A stored status of Expired or Frozen
  // refuses even with 30 days left.
  const Case cases[] = {
      {"2025-07-10", "Active", true, "GRANTED", "Granted", "Valid membership verified", 1},
      {"2025-06-10", "Expiring", true, "EXPIRING_SOON", "Granted",
       "Expiring in 0 day(s) (2025-06-10) \xE2\x80\x94 remind member to renew", 1},
      {"2025-06-13", "Expiring", true, "EXPIRING_SOON", "Granted",
       "Expiring in 3 day(s) (2025-06-13) \xE2\x80\x94 remind member to renew", 1},
      // Stored status not yet refreshed: the days left still refuse.
      {"2025-06-09", "Active", false, "EXPIRED", "Expired Alert",
       "Expired 1 day(s) ago (2025-06-09) \xE2\x80\x94 renewal required", 0},
      {"2025-07-10", "Expired", false, "EXPIRED", "Expired Alert",
       "Expired 30 day(s) ago (2025-07-10) \xE2\x80\x94 renewal required", 0},
      {"2025-07-10", "Frozen", false, "FROZEN", "Expired Alert",
       "Membership currently FROZEN \xE2\x80\x94 unfreeze before granting floor access", 0},
      // An unreadable expiry counts as 0 days left.
      {"soon", "Active", true, "GRANTED", "Granted", "Valid membership verified", 1},
  };
  for (const Case& c : cases) {
    // A new member for each case, so visits start from 0 and become 1 only if this check-in is
    // granted.
    const TMemberRecord member = MemberWith(c.expiry, c.status);
    const TCheckinOutcome outcome = CheckIn({0, member.nfc_qr_code, "qr", false, "", "", "", ""});
    EXPECT_TRUE(written_) << c.expiry << " " << c.status;
    EXPECT_EQ(outcome.granted, c.granted) << c.expiry << " " << c.status;
    EXPECT_EQ(outcome.result_code, c.code) << c.expiry << " " << c.status;
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.member.total_checkins, c.visits) << c.expiry << " " << c.status;
    // A member's check-in takes no payment, so the record keeps id 0.
    EXPECT_EQ(outcome.payment.id, 0);
    const TCheckinRecord stored = StoredCheckin(outcome.checkin.id);
    EXPECT_EQ(stored.member_id, member.id);
    EXPECT_EQ(stored.member_no, member.member_no);
    EXPECT_EQ(stored.member_name, member.full_name);
    EXPECT_EQ(stored.checkin_time, "2025-06-10 09:30:00");
    EXPECT_EQ(stored.method, "QR/NFC");
    EXPECT_EQ(stored.access_result, c.access_result) << c.expiry << " " << c.status;
    EXPECT_EQ(stored.notes, c.note) << c.expiry << " " << c.status;
    EXPECT_EQ(outcome.checkin.notes, stored.notes);
  }
}

TEST_F(CheckinTest, DeskNotesReplaceTheGeneratedNoteForEveryOutcome) {
  for (const char* status : {"Active", "Frozen", "Expired"}) {
    const TMemberRecord member = MemberWith("2025-07-10", status);
    // Finds the member by id with no code given; the method and the note are both stored without
    // their outer spaces.
    const TCheckinOutcome outcome = CheckIn({member.id, "", " Search ", false, "", "", "", "  forgot card  "});
    EXPECT_EQ(StoredCheckin(outcome.checkin.id).notes, "forgot card") << status;
    EXPECT_EQ(StoredCheckin(outcome.checkin.id).method, "Search") << status;
  }
  const TCheckinOutcome walk_in = CheckIn({0, "", "walk-in", false, "Guest", "cash", "", "VIP guest"});
  EXPECT_EQ(StoredCheckin(walk_in.checkin.id).notes, "VIP guest");
}

TEST_F(CheckinTest, VisitsAccumulateOnlyForGrantedCheckins) {
  const TMemberRecord member = MemberWith("2025-07-10", "Active");
  CheckIn({0, member.member_no, "", false, "", "", "", ""});
  // The same member as the call before, found this time by the number in lower case.
  const TCheckinOutcome second = CheckIn({0, "gf-1001", "", false, "", "", "", ""});
  EXPECT_EQ(second.member.total_checkins, 2);
  MemberWith("2025-07-10", "Frozen");
  const TCheckinOutcome refused = CheckIn({0, "GF-1002", "", false, "", "", "", ""});
  EXPECT_FALSE(refused.granted);
  EXPECT_EQ(refused.member.total_checkins, 0);
  // Two granted and one refused: the refusal leaves a row but adds no visit.
  EXPECT_EQ(CountRows("checkins"), 3);
}

TEST_F(CheckinTest, PartialMatchOnANameChecksThatMemberIn) {
  Register("Wanjiru Kamau", plan_id_);
  const TCheckinOutcome outcome = CheckIn({0, "kamau", "", false, "", "", "", ""});
  EXPECT_TRUE(outcome.granted);
  EXPECT_EQ(outcome.member.full_name, "Wanjiru Kamau");
}

TEST_F(CheckinTest, UnknownMembersWriteNothing) {
  Register("Amina", plan_id_);
  TCheckinOutcome outcome = CheckIn({0, "  ZZ-404 ", "", false, "", "", "", ""});
  EXPECT_FALSE(written_);
  EXPECT_FALSE(outcome.granted);
  EXPECT_EQ(outcome.result_code, "DENIED");
  EXPECT_EQ(outcome.message, "No member matched \"ZZ-404\". Check Member #, QR/NFC code, or phone.");
  // The id decides when one is given: 77 is unknown, and the valid code GF-1001 beside it is not
  // tried.
  outcome = CheckIn({77, "GF-1001", "", false, "", "", "", ""});
  EXPECT_FALSE(written_);
  EXPECT_EQ(outcome.message, "Member ID not found.");
  EXPECT_EQ(CountRows("checkins"), 0);
}

TEST_F(CheckinTest, WalkInWithoutADayPassPlanChargesTheDefaultFee) {
  Register("Amina", plan_id_);
  // "Walk-In" as the method takes the walk-in flow even without the flag, and ignores the code.
  const TCheckinOutcome outcome = CheckIn({1, "GF-1001", " Walk-In ", false, "  ", "mpesa", "", ""});
  EXPECT_TRUE(written_);
  EXPECT_TRUE(outcome.granted);
  EXPECT_EQ(outcome.result_code, "DAY_PASS");
  EXPECT_EQ(outcome.member.id, 0);
  EXPECT_EQ(outcome.payment.item_name, "Daily Walk-In Pass");
  EXPECT_DOUBLE_EQ(outcome.payment.amount, 500.0);
  EXPECT_EQ(outcome.payment.member_no, "WALK-IN");
  EXPECT_EQ(outcome.payment.member_name, "Walk-In Day Pass Guest");
  EXPECT_EQ(outcome.payment.category, "Day Pass");
  EXPECT_EQ(outcome.payment.valid_until, "2025-06-10");
  EXPECT_EQ(outcome.payment.reference_no, "M--002");
  const TCheckinRecord stored = StoredCheckin(outcome.checkin.id);
  EXPECT_EQ(stored.member_id, 0);
  EXPECT_EQ(stored.member_no, "WALK-IN");
  EXPECT_EQ(stored.member_name, "Walk-In Day Pass Guest");
  EXPECT_EQ(stored.method, "Walk-In");
  EXPECT_EQ(stored.access_result, "Day Pass");
  EXPECT_EQ(stored.notes, "Paid Day Pass (GF-PAY-002)");
  // The request carried Amina's id and code, so her count at 0 shows that the walk-in was not
  // booked as her visit.
  TMemberRecord untouched;
  Db().GetMember(1, untouched);
  EXPECT_EQ(untouched.total_checkins, 0);
}

TEST_F(CheckinTest, WalkInUsesTheFirstActiveDayPassPlanEvenAtZero) {
  // The inactive plan comes first and has to be passed over. Of the two active ones the earlier is
  // used, and its price of 0 is charged as it stands, without falling back to the default 500.
  AddPlan("Retired pass", "Day Pass", 1, 900, 4, false);
  const int free_pass = AddPlan("Open Day", "Day Pass", 1, 0, 4);
  AddPlan("Later pass", "Day Pass", 1, 700, 4);
  // Here the flag alone selects the walk-in flow, as the method is left empty.
  const TCheckinOutcome outcome = CheckIn({0, "", "", true, " Zawadi ", "card", "REF-1", ""});
  EXPECT_EQ(outcome.payment.item_name, "Open Day");
  EXPECT_DOUBLE_EQ(outcome.payment.amount, 0.0);
  EXPECT_EQ(outcome.payment.member_name, "Zawadi");
  EXPECT_EQ(outcome.payment.reference_no, "REF-1");
  EXPECT_EQ(outcome.checkin.member_name, "Zawadi");
  TPlanRecord plan;
  Db().GetPlan(free_pass, plan);
  EXPECT_EQ(plan.stock_qty, 4);  // the desk does not count day-pass stock
}

}  // namespace
