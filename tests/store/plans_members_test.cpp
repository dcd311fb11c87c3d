// The catalogue, member lookup and numbering, registration and the desk's member actions.
#include <gtest/gtest.h>

#include <limits>

#include "common/money_limits.h"
#include "store_fixture.h"

namespace {

// The helpers that write straight to the tables set up states that the store's own calls would not
// give on the frozen day, such as old member numbers, past expiry dates or a date that cannot be
// read. The tests then go through the store's calls to see how it copes with them.
class MembersTest : public StoreTest {
 protected:
  bool Act(const TMemberActionRequest& request, TMemberRecord& member, TPaymentRecord& payment, std::string& error) {
    return Db().MemberAction(request, member, payment, error);
  }
  // Leaves the dates and the plan name empty, as the numbering tests need no more than the number.
  // The code is built from the number, so each row gets its own.
  void InsertMemberNo(const std::string& member_no) {
    auto insert = Db().OpenQuery(
        "INSERT INTO members (member_no, full_name, phone, nfc_qr_code, plan_name, start_date, expiry_date, "
        "created_at) VALUES (:no, 'Legacy', '', :code, '', '', '', '');");
    insert.bind(":no", member_no);
    insert.bind(":code", "QR-" + member_no);
    insert.exec();
  }
  // Changes the expiry date alone, so a test can see that the status follows from it.
  void SetExpiry(int id, const std::string& date) {
    auto update = Db().OpenQuery("UPDATE members SET expiry_date = :d WHERE id = :id;");
    update.bind(":d", date);
    update.bind(":id", id);
    update.exec();
  }
  // Returns void because ASSERT_TRUE needs it. The current settings are read first, so the save
  // changes this one switch.
  void SetFreezeAllowed(bool allowed) {
    TGymSettings settings;
    Db().GetSettings(settings);
    settings.freeze_allowed = allowed;
    std::string error;
    ASSERT_TRUE(Db().SaveSettings(settings, error));
  }
};

TEST_F(MembersTest, SavePlanNormalisesAndClampsAndUpdatesInPlace) {
  int id = 0;
  std::string error;
  // Id 0 inserts a plan. The name is trimmed, "protein" is stored as Supplement, the price is
  // rounded to cents, and negative days and stock become 0 instead of being refused.
  ASSERT_TRUE(Db().SavePlan({0, "  Whey Protein 2kg ", "protein", -3, 4499.999, -2, true}, id, error));
  TPlanRecord plan;
  ASSERT_TRUE(Db().GetPlan(id, plan));
  EXPECT_EQ(plan.name, "Whey Protein 2kg");
  EXPECT_EQ(plan.category, "Supplement");
  EXPECT_EQ(plan.duration_days, 0);
  EXPECT_DOUBLE_EQ(plan.price, 4500.0);
  EXPECT_EQ(plan.stock_qty, 0);
  EXPECT_TRUE(plan.active);

  int same = 0;
  // A known id updates that row and hands the same id back.
  ASSERT_TRUE(Db().SavePlan({id, "Whey", "Supplement", 0, 4000, 9, false}, same, error));
  EXPECT_EQ(same, id);
  ASSERT_TRUE(Db().GetPlan(id, plan));
  EXPECT_EQ(plan.stock_qty, 9);
  EXPECT_FALSE(plan.active);

  int missing = 0;
  // An update whose id matches no plan still returns true and hands the id back, but creates no
  // row. The result alone does not prove that the plan exists.
  EXPECT_TRUE(Db().SavePlan({999, "Ghost", "", 0, 1, 0, true}, missing, error));
  EXPECT_EQ(missing, 999);
  EXPECT_FALSE(Db().GetPlan(999, plan));
  EXPECT_FALSE(Db().GetPlan(0, plan));
  // The record still held "Whey" from the earlier read, so an empty name shows that a failed
  // lookup clears it.
  EXPECT_EQ(plan.name, "");
}

TEST_F(MembersTest, SavePlanRefusals) {
  struct Case {
    const char* name;
    double price;
    const char* error;
  };
  // NaN is neither below zero nor above the ceiling in a plain comparison, so it needs a check
  // that also turns away values that are not finite.
  for (const Case& c : {Case{"  ", 100, "Plan or supplement name is required."},
                        Case{"Monthly", -0.01, "Price cannot be negative."},
                        Case{"Monthly", kMoneyCeiling + 1, "Price is too large."},
                        Case{"Monthly", std::numeric_limits<double>::infinity(), "Price is too large."},
                        Case{"Monthly", std::numeric_limits<double>::quiet_NaN(), "Price is too large."}}) {
    int id = 7;
    std::string error;
    EXPECT_FALSE(Db().SavePlan({0, c.name, "Membership", 30, c.price, 0, true}, id, error)) << c.price;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(CountRows("plans"), 0);
  // The ceiling itself is a price the data holds; an update is held to the same ceiling as an insert.
  const int id = AddPlan("Lifetime", "Membership", 36500, kMoneyCeiling);
  int updated = 0;
  std::string error;
  EXPECT_FALSE(Db().SavePlan({id, "Lifetime", "Membership", 36500, kMoneyCeiling * 2, 0, true}, updated, error));
  EXPECT_EQ(error, "Price is too large.");
  TPlanRecord plan;
  ASSERT_TRUE(Db().GetPlan(id, plan));
  // The refused update must leave the old price in place.
  EXPECT_DOUBLE_EQ(plan.price, kMoneyCeiling);
}

TEST_F(MembersTest, MemberNumbersFollowTheHighestCleanSerial) {
  EXPECT_EQ(Db().NextMemberNo(), "GF-1001");
  InsertMemberNo("GF-0999");
  // Serials below the starting point do not pull the numbering down: after 999 the next number is
  // still 1001.
  EXPECT_EQ(Db().NextMemberNo(), "GF-1001");
  InsertMemberNo("GF-1009");
  InsertMemberNo("gf-1500");
  InsertMemberNo("X-77000");
  InsertMemberNo("GF-99999x");  // not a number: counts as 0
  InsertMemberNo("GF- 8000");
  // The lower-case 1500 is the highest that counts. The other prefix and the number with a space
  // after the dash are passed over, though 77000 and 8000 are both larger.
  EXPECT_EQ(Db().NextMemberNo(), "GF-1501");
  const int plan_id = AddPlan("Monthly", "Membership", 30, 3000);
  // Registration must use the same numbering, and the member's code is the number with "QR-" in
  // front.
  const TMemberRecord member = Register("Next In Line", plan_id);
  EXPECT_EQ(member.member_no, "GF-1501");
  EXPECT_EQ(member.nfc_qr_code, "QR-GF-1501");
}

TEST_F(MembersTest, RegistrationFixesExpiryStatusAndTheJoiningPayment) {
  const int plan_id = AddPlan("Monthly Gold", "Membership", 30, 3500);
  TMemberRecord member;
  TPaymentRecord payment;
  std::string error;
  // The start date is nine days before the frozen day. Expiry counts from the start (1 June + 30
  // days = 1 July), while the days left count from today (10 June to 1 July = 21).
  ASSERT_TRUE(Db().RegisterMember({"  Amina Njeri ", " 0712345678 ", plan_id, " L-12 ", " Mum 0700 ", "2025-06-01",
                                   "mpesa", ""},
                                  member, payment, error))
      << error;
  EXPECT_EQ(member.id, 1);
  EXPECT_EQ(member.member_no, "GF-1001");
  EXPECT_EQ(member.full_name, "Amina Njeri");
  EXPECT_EQ(member.phone, "0712345678");
  EXPECT_EQ(member.plan_id, plan_id);
  EXPECT_EQ(member.plan_name, "Monthly Gold");
  EXPECT_EQ(member.start_date, "2025-06-01");
  EXPECT_EQ(member.expiry_date, "2025-07-01");
  EXPECT_EQ(member.days_left, 21);
  EXPECT_EQ(member.status, "Active");
  EXPECT_EQ(member.locker_no, "L-12");
  EXPECT_EQ(member.emergency_contact, "Mum 0700");
  EXPECT_EQ(member.total_checkins, 0);
  EXPECT_EQ(member.created_at, "2025-06-10 09:30:00");

  EXPECT_EQ(payment.receipt_no, "GF-PAY-001");
  EXPECT_EQ(payment.member_id, 1);
  EXPECT_EQ(payment.member_no, "GF-1001");
  EXPECT_EQ(payment.member_name, "Amina Njeri");
  EXPECT_EQ(payment.item_name, "Monthly Gold");
  EXPECT_EQ(payment.category, "Membership");
  EXPECT_DOUBLE_EQ(payment.amount, 3500);
  EXPECT_EQ(payment.payment_method, "M-Pesa");
  // No reference was given, so one is generated from the first two characters of "M-Pesa" and the
  // serial.
  EXPECT_EQ(payment.reference_no, "M--001");
  // The joining payment covers the same period as the membership, so both dates must agree.
  EXPECT_EQ(payment.valid_until, "2025-07-01");
  EXPECT_EQ(payment.nfc_qr_code, "QR-GF-1001");
  EXPECT_EQ(payment.created_at, member.created_at);
}

TEST_F(MembersTest, RegistrationDatesAndStatuses) {
  struct Case {
    int plan_days;
    const char* start;
    const char* expiry;
    const char* status;
  };
  // Today is 10 June. Days are added by the calendar, so 31 January + 30 is 2 March. A blank or
  // unreadable start means today, and a plan of 0 days is given 30. The status turns on the days
  // left: 5 is still Expiring and 6 is Active, and a membership that ends today is Expiring, not
  // yet Expired.
  for (const Case& c : {Case{30, "2025-01-31", "2025-03-02", "Expired"}, Case{3, "", "2025-06-13", "Expiring"},
                        Case{0, "bad date", "2025-07-10", "Active"}, Case{5, "2025-06-10", "2025-06-15", "Expiring"},
                        Case{6, "2025-06-10", "2025-06-16", "Active"}, Case{30, "2025-05-11", "2025-06-10", "Expiring"},
                        Case{365, "2026-01-01", "2027-01-01", "Active"}}) {
    const int plan_id = AddPlan("Plan", "Membership", c.plan_days, 0);
    const TMemberRecord member = Register("Case", plan_id, c.start);
    EXPECT_EQ(member.expiry_date, c.expiry) << c.plan_days << " " << c.start;
    EXPECT_EQ(member.status, c.status) << c.plan_days << " " << c.start;
  }
}

TEST_F(MembersTest, RegistrationFallsBackToTheFirstActiveMembershipPlan) {
  AddPlan("Day", "Day Pass", 1, 500);
  AddPlan("Old", "Membership", 30, 1000, 0, false);
  const int monthly = AddPlan("Monthly", "Membership", 30, 3000);
  AddPlan("Annual", "Membership", 365, 30000);
  // No plan has id 999, so a fallback is chosen. The day pass has the wrong category and "Old" is
  // inactive, which leaves Monthly as the first that fits, ahead of Annual.
  const TMemberRecord member = Register("Fallback", 999);
  EXPECT_EQ(member.plan_id, monthly);
  // An explicit id of any category and state is taken as it is.
  const int inactive_pass = AddPlan("Retired pass", "Day Pass", 1, 0, 0, false);
  EXPECT_EQ(Register("Explicit", inactive_pass).plan_name, "Retired pass");
}

TEST_F(MembersTest, RegistrationRefusals) {
  TMemberRecord member;
  TPaymentRecord payment;
  std::string error;
  // There is no plan yet either, so this message shows that the name is checked first.
  EXPECT_FALSE(Db().RegisterMember({" ", "0700", 0, "", "", "", "", ""}, member, payment, error));
  EXPECT_EQ(error, "Member full name is required.");
  AddPlan("Day", "Day Pass", 1, 500);
  // A day pass alone gives the fallback nothing to choose, so the registration fails without
  // writing a member or a payment.
  EXPECT_FALSE(Db().RegisterMember({"Amina", "0700", 0, "", "", "", "", ""}, member, payment, error));
  EXPECT_EQ(error, "Selected membership plan was not found.");
  EXPECT_EQ(CountRows("members"), 0);
  EXPECT_EQ(CountRows("payments"), 0);
}

TEST_F(MembersTest, FindMemberExactThenPartial) {
  const int plan_id = AddPlan("Monthly", "Membership", 30, 3000);
  const TMemberRecord amina = Register("Amina Njeri", plan_id, "", "0712345678");
  const TMemberRecord brian = Register("Brian Otieno", plan_id, "", "0700123456");
  const TMemberRecord brenda = Register("Brenda 0700", plan_id, "", "0799000000");
  struct Case {
    const char* code;
    int id;
  };
  // "0700" is part of Brian's phone and of Brenda's name, and the lower id wins. Partial matches
  // ignore case and also cover the member number, as "1003" shows. A blank code must find nobody,
  // though as a partial match it would be contained in every member.
  for (const Case& c : {Case{"qr-gf-1001", amina.id}, Case{" GF-1002 ", brian.id}, Case{"0799000000", brenda.id},
                        Case{"0700", brian.id},  // no exact match: lowest id containing it
                        Case{"njeri", amina.id}, Case{"BRE", brenda.id}, Case{"1003", brenda.id},
                        Case{"nobody", 0}, Case{"   ", 0}}) {
    TMemberRecord found;
    EXPECT_EQ(Db().FindMember(c.code, found), c.id != 0) << c.code;
    EXPECT_EQ(found.id, c.id) << c.code;
  }
}

TEST_F(MembersTest, RenewalExtendsFromTheOldExpiryOrFromToday) {
  const int monthly = AddPlan("Monthly", "Membership", 30, 3000);
  const int annual = AddPlan("Annual", "Membership", 365, 30000);
  const TMemberRecord early = Register("Early", monthly);
  SetExpiry(early.id, "2025-06-20");  // 10 days ahead
  const TMemberRecord late = Register("Late", monthly);
  SetExpiry(late.id, "2025-05-31");  // expired 10 days ago
  const TMemberRecord broken = Register("Broken", monthly);
  SetExpiry(broken.id, "someday");

  struct Case {
    int id;
    int plan_id;
    const char* action;
    const char* expiry;
    const char* plan_name;
  };
  // Plan id 0 keeps the member's own plan, and another id moves the member to that plan. Days
  // still left are kept: 20 June + 30 = 20 July. A past or unreadable expiry counts from today
  // instead: 10 June + 30 = 10 July, and 10 June + 365 = 10 June 2026. A blank action and "extend"
  // both renew.
  for (const Case& c : {Case{early.id, 0, "", "2025-07-20", "Monthly"}, Case{late.id, 0, "Renew", "2025-07-10", "Monthly"},
                        Case{broken.id, annual, "extend", "2026-06-10", "Annual"}}) {
    TMemberRecord member;
    TPaymentRecord payment;
    std::string error;
    ASSERT_TRUE(Act({c.id, "", c.plan_id, c.action, "card", "TX-9"}, member, payment, error)) << error;
    EXPECT_EQ(member.expiry_date, c.expiry);
    EXPECT_EQ(member.plan_name, c.plan_name);
    EXPECT_EQ(member.status, "Active");
    EXPECT_EQ(member.start_date, "2025-06-10");  // unchanged by renewal
    EXPECT_EQ(payment.category, "Renewal");
    EXPECT_EQ(payment.item_name, c.plan_name);
    EXPECT_EQ(payment.valid_until, c.expiry);
    EXPECT_EQ(payment.payment_method, "Card");
    EXPECT_EQ(payment.reference_no, "TX-9");
    EXPECT_EQ(payment.member_no, member.member_no);
  }
}

TEST_F(MembersTest, FreezeUnfreezeAndRenewalOfAFrozenMember) {
  const int short_plan = AddPlan("Three days", "Membership", 3, 300);
  const TMemberRecord member = Register("Amina", short_plan);  // expires 2025-06-13: Expiring
  TMemberRecord after;
  TPaymentRecord payment;
  std::string error;
  // Found by code, as the id is 0. The action is trimmed and matched in any case.
  ASSERT_TRUE(Act({0, "qr-gf-1001", 0, " FREEZE ", "", ""}, after, payment, error)) << error;
  EXPECT_EQ(after.status, "Frozen");
  EXPECT_EQ(after.expiry_date, "2025-06-13");
  // Freezing costs nothing, so the payment record stays empty and the joining payment remains the
  // only row.
  EXPECT_EQ(payment.id, 0);
  EXPECT_EQ(CountRows("payments"), 1);

  ASSERT_TRUE(Act({member.id, "", 0, "unfreeze", "", ""}, after, payment, error));
  // Unfreezing works the status out again from the expiry date, which freezing left alone. Three
  // days left give Expiring, and after the date is moved to 1 June the same steps give Expired.
  EXPECT_EQ(after.status, "Expiring");
  SetExpiry(member.id, "2025-06-01");
  ASSERT_TRUE(Act({member.id, "", 0, "freeze", "", ""}, after, payment, error));
  ASSERT_TRUE(Act({member.id, "", 0, "unfreeze", "", ""}, after, payment, error));
  EXPECT_EQ(after.status, "Expired");

  ASSERT_TRUE(Act({member.id, "", 0, "freeze", "", ""}, after, payment, error));
  // A renewal also lifts the freeze. The expiry of 1 June has passed, so the three days count from
  // today: 10 June + 3 = 13 June.
  ASSERT_TRUE(Act({member.id, "", 0, "renew", "", ""}, after, payment, error));
  EXPECT_EQ(after.status, "Expiring");  // 3-day renewal stays inside the 5-day window
  EXPECT_EQ(after.expiry_date, "2025-06-13");
}

TEST_F(MembersTest, MemberActionRefusals) {
  const int plan_id = AddPlan("Monthly", "Membership", 30, 3000);
  const TMemberRecord member = Register("Amina", plan_id);
  SetFreezeAllowed(false);
  struct Case {
    TMemberActionRequest request;
    const char* error;
  };
  // The first two rows look for a member by code and by id. The last shows that a renewal with an
  // unknown plan is refused, where a registration would fall back to another plan.
  for (const Case& c : {Case{{0, "nobody here", 0, "renew", "", ""}, "Member not found."},
                        Case{{404, "", 0, "renew", "", ""}, "Member not found."},
                        Case{{member.id, "", 0, "Freeze", "", ""}, "Membership freezing is disabled in Club Settings."},
                        Case{{member.id, "", 999, "renew", "", ""}, "Renewal plan not found."}}) {
    TMemberRecord after;
    TPaymentRecord payment;
    std::string error;
    EXPECT_FALSE(Act(c.request, after, payment, error));
    EXPECT_EQ(error, c.error);
  }
  // Read again from the database, because the records passed to the refused calls do not show what
  // is stored. The one payment is that of the registration.
  TMemberRecord unchanged;
  Db().GetMember(member.id, unchanged);
  EXPECT_EQ(unchanged.status, "Active");
  EXPECT_EQ(unchanged.expiry_date, member.expiry_date);
  EXPECT_EQ(CountRows("payments"), 1);
}

}  // namespace
