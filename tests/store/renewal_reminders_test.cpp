// Who is due a renewal reminder on a day, and the rule that a sent reminder never goes out twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

using std::chrono::days;

class RenewalRemindersTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    plan_id_ = AddPlan("Monthly", "Membership", 30, 2500);
  }

  // A member whose row is then set as given, bypassing the desk's rules (statuses left stale on purpose).
  int Member(const std::string& name, int expiry_offset, const std::string& status = "Active",
             std::optional<std::string> phone = std::nullopt) {
    const TMemberRecord member = Register(name, plan_id_, "", "0700" + std::to_string(100000 + ++registered_));
    auto update = Db().OpenQuery("UPDATE members SET expiry_date = :ed, status = :st, phone = COALESCE(:ph, phone) "
                                 "WHERE id = :id;");
    update.bind(":ed", TGymFitDB::DateStrOffset(expiry_offset));
    update.bind(":st", status);
    if (phone) {
      update.bind(":ph", *phone);
    } else {
      update.bind(":ph");
    }
    update.bind(":id", member.id);
    update.exec();
    return member.id;
  }

  std::vector<TRenewalReminderDue> Due() {
    std::vector<TRenewalReminderDue> due;
    Db().DueRenewalReminders(TClubClock::Today(), due);
    return due;
  }

  std::optional<TRenewalReminderDue> DueFor(int member_id) {
    for (const TRenewalReminderDue& member : Due()) {
      if (member.member_id == member_id) return member;
    }
    return std::nullopt;
  }

  bool Record(const TRenewalReminderDue& due, TRenewalReminderStatus status, const std::string& detail = "") {
    return Db().RecordRenewalReminder({due.member_id, due.expiry_date, due.kind, "sms", status, detail});
  }

  int plan_id_ = 0;
  int registered_ = 0;
};

TEST_F(RenewalRemindersTest, TheWindowEdgesStatusesAndPhonesDecideWhoIsDue) {
  // The club's alert window is the preset's 5 days; today is 2025-06-10.
  struct TCase {
    const char* name;
    int expiry_offset;
    const char* status;
    std::optional<std::string> phone;
    std::optional<TRenewalReminderKind> kind;  // nullopt: not due
  };
  const TCase cases[] = {
      {"Ends today", 0, "Expiring", std::nullopt, TRenewalReminderKind::Before},
      {"Last day of window", 5, "Expiring", std::nullopt, TRenewalReminderKind::Before},
      {"Day after window", 6, "Active", std::nullopt, std::nullopt},
      {"Ended yesterday", -1, "Expired", std::nullopt, TRenewalReminderKind::After},
      {"Ended two days ago", -2, "Expired", std::nullopt, std::nullopt},
      {"Frozen in window", 3, "Frozen", std::nullopt, std::nullopt},
      {"Frozen ended yesterday", -1, "Frozen", std::nullopt, std::nullopt},
      {"No phone", 2, "Expiring", std::string(""), std::nullopt},
      {"Blank phone", 2, "Expiring", std::string("   "), std::nullopt},
      // A status the last refresh has not caught up with: the dates decide.
      {"Stale active ended yesterday", -1, "Active", std::nullopt, TRenewalReminderKind::After},
      {"Stale expired in window", 4, "Expired", std::nullopt, TRenewalReminderKind::Before},
  };
  std::vector<int> ids;
  for (const TCase& c : cases) ids.push_back(Member(c.name, c.expiry_offset, c.status, c.phone));

  const std::vector<TRenewalReminderDue> due = Due();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    const auto found = std::find_if(due.begin(), due.end(),
                                    [&](const TRenewalReminderDue& d) { return d.member_id == ids[i]; });
    if (!c.kind) {
      EXPECT_EQ(found, due.end()) << c.name;
      continue;
    }
    ASSERT_NE(found, due.end()) << c.name;
    EXPECT_EQ(found->kind, *c.kind) << c.name;
    EXPECT_EQ(found->days_left, c.expiry_offset) << c.name;
    EXPECT_EQ(found->expiry_date, TGymFitDB::DateStrOffset(c.expiry_offset)) << c.name;
    EXPECT_EQ(found->full_name, c.name);
    EXPECT_EQ(found->plan_name, "Monthly") << c.name;
    EXPECT_FALSE(found->phone.empty()) << c.name;
    EXPECT_EQ(found->failed_attempts, 0) << c.name;
  }
  // Soonest expiry first.
  EXPECT_TRUE(std::is_sorted(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.expiry_date < b.expiry_date;
  }));
}

TEST_F(RenewalRemindersTest, TheWindowFollowsTheClubsAlertDays) {
  const int in_three = Member("In three days", 3);
  const int in_eight = Member("In eight days", 8);
  TGymSettings settings;
  Db().GetSettings(settings);
  settings.expiry_alert_days = 2;
  std::string error;
  ASSERT_TRUE(Db().SaveSettings(settings, error)) << error;
  EXPECT_FALSE(DueFor(in_three));

  settings.expiry_alert_days = 10;
  ASSERT_TRUE(Db().SaveSettings(settings, error)) << error;
  EXPECT_TRUE(DueFor(in_three));
  EXPECT_TRUE(DueFor(in_eight));

  // A window lost to a hand edit reads as the default 5 days, as the member statuses do.
  Exec("UPDATE settings SET expiry_alert_days = 0;");
  EXPECT_TRUE(DueFor(in_three));
  EXPECT_FALSE(DueFor(in_eight));
}

TEST_F(RenewalRemindersTest, AFailedAfterExpiryReminderIsRetriedForTwoMoreDays) {
  const int failing = Member("Brian Failing", -1);
  const int quiet = Member("Carol Quiet", -2);  // missed its day (the program was off): no late reminder
  auto due = DueFor(failing);
  ASSERT_TRUE(due);
  EXPECT_FALSE(DueFor(quiet));
  EXPECT_TRUE(Record(*due, TRenewalReminderStatus::Failed, "no signal"));

  struct TCase {
    int day;  // of June 2025; the membership ended on the 9th
    bool due;
  };
  for (const TCase c : {TCase{11, true}, TCase{12, true}, TCase{13, false}}) {
    TClubClock::Freeze({2025, 6, c.day, 9, 0, 0});
    due = DueFor(failing);
    EXPECT_EQ(due.has_value(), c.due) << "June " << c.day;
    if (!due) continue;
    EXPECT_EQ(due->kind, TRenewalReminderKind::After);
    EXPECT_EQ(due->days_left, 10 - c.day - 1);
    EXPECT_GE(due->failed_attempts, 1);
  }

  TClubClock::Freeze({2025, 6, 11, 9, 0, 0});
  EXPECT_TRUE(Record(*DueFor(failing), TRenewalReminderStatus::Sent));
  EXPECT_FALSE(DueFor(failing));
}

TEST_F(RenewalRemindersTest, ASentReminderNeverGoesOutTwiceButAFailedOneStaysDue) {
  const int amina = Member("Amina Njeri", 2);
  auto due = DueFor(amina);
  ASSERT_TRUE(due);

  // Failures are logged and counted, and leave the member due for another try.
  EXPECT_TRUE(Record(*due, TRenewalReminderStatus::Failed, "modem busy"));
  EXPECT_TRUE(Record(*due, TRenewalReminderStatus::Failed, "modem busy"));
  due = DueFor(amina);
  ASSERT_TRUE(due);
  EXPECT_EQ(due->failed_attempts, 2);

  EXPECT_TRUE(Record(*due, TRenewalReminderStatus::Sent));
  EXPECT_FALSE(DueFor(amina));
  // A second send of the same reminder is refused and writes nothing.
  EXPECT_FALSE(Record(*due, TRenewalReminderStatus::Sent));
  EXPECT_EQ(CountRows("renewal_reminders"), 3);

  // Still sent after the program restarts.
  db_.reset();
  db_ = std::make_unique<TGymFitDB>((dir_.Path() / "data" / "gym_fit.sqlite3").string());
  EXPECT_FALSE(DueFor(amina));
  EXPECT_FALSE(Record(*due, TRenewalReminderStatus::Sent));

  // The day after expiry brings the other kind, once.
  TClubClock::Freeze({2025, 6, 13, 9, 0, 0});
  due = DueFor(amina);
  ASSERT_TRUE(due);
  EXPECT_EQ(due->kind, TRenewalReminderKind::After);
  EXPECT_EQ(due->days_left, -1);
  EXPECT_EQ(due->failed_attempts, 0);  // the earlier failures were of the other kind
  EXPECT_TRUE(Record(*due, TRenewalReminderStatus::Sent));
  EXPECT_FALSE(DueFor(amina));
  TClubClock::Freeze({2025, 6, 14, 9, 0, 0});
  EXPECT_FALSE(DueFor(amina));

  // A renewal is a new expiry date, so its reminders are due afresh.
  TClubClock::Freeze({2025, 7, 10, 9, 0, 0});
  Exec("UPDATE members SET expiry_date = '2025-07-12', status = 'Expiring' WHERE id = " + std::to_string(amina) + ";");
  due = DueFor(amina);
  ASSERT_TRUE(due);
  EXPECT_EQ(due->kind, TRenewalReminderKind::Before);
  EXPECT_EQ(due->expiry_date, "2025-07-12");
}

TEST_F(RenewalRemindersTest, TheLogListsTheLatestAttemptsFirst) {
  const int amina = Member("Amina Njeri", 1);
  const int brian = Member("Brian Otieno", -1, "Expired");
  const auto amina_due = DueFor(amina);
  const auto brian_due = DueFor(brian);
  ASSERT_TRUE(amina_due && brian_due);
  ASSERT_TRUE(Record(*amina_due, TRenewalReminderStatus::Failed, "No answer from the gateway"));
  TClubClock::Freeze({2025, 6, 10, 9, 31, 5});
  ASSERT_TRUE(Db().RecordRenewalReminder(
      {brian, brian_due->expiry_date, TRenewalReminderKind::After, "whatsapp", TRenewalReminderStatus::Sent, "id-7"}));

  std::vector<TRenewalReminderLogEntry> log;
  Db().RenewalReminderLog(10, log);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].member_name, "Brian Otieno");
  EXPECT_FALSE(log[0].member_no.empty());
  EXPECT_EQ(log[0].kind, TRenewalReminderKind::After);
  EXPECT_EQ(log[0].status, TRenewalReminderStatus::Sent);
  EXPECT_EQ(log[0].channel, "whatsapp");
  EXPECT_EQ(log[0].sent_at, "2025-06-10 09:31:05");
  EXPECT_EQ(log[0].detail, "id-7");
  EXPECT_EQ(log[1].member_id, amina);
  EXPECT_EQ(log[1].expiry_date, "2025-06-11");
  EXPECT_EQ(log[1].status, TRenewalReminderStatus::Failed);
  EXPECT_EQ(log[1].sent_at, "2025-06-10 09:30:00");
  EXPECT_EQ(log[1].detail, "No answer from the gateway");

  // The limit is kept to a sane range: none still shows the newest, and a huge one is capped.
  Db().RenewalReminderLog(0, log);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].member_id, brian);
  Db().RenewalReminderLog(1 << 30, log);
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
