// The daily renewal reminders on a pinned club clock: who gets one and when, that nobody gets two, and what
// happens to a failed send.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fake_providers.h"
#include "reminder_members.h"
#include "store/clock.h"
#include "suite/reminders/reminder_run.h"
#include "suite/reminders/reminder_schedule.h"
#include "suite/reminders/reminder_settings.h"
#include "suite/services/integrations.h"
#include "suite/services/zevaro_manager.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kMspaceAccepted = R"({"message":[{"status":111}]})";

class ReminderScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is frozen before anything is created, since members' expiry dates are counted from
    // its today. 08:00 lies before the 09:00 send time, so no round is due until a test moves the
    // clock.
    SetClock(10, 8, 0);
    db_ = std::make_unique<TGymFitDB>((dir_.Path() / "data" / "gym_fit.sqlite3").string());
    club_ = std::make_unique<TReminderClub>(*db_);
    StartProgram();
    SaveIntegrationSettings(*manager_, {{"mspaceApiKey", "ms_key"}, {"mspaceUsername", "gym"},
                                        {"mspaceSenderId", "ZEVARO"}});
    TReminderSettings settings;
    settings.enabled = true;
    settings.send_time = "09:00";
    settings.text_template = "Hi {firstName}, {plan} ends {expiryDate} ({daysLeft})";
    SaveReminderSettings(*manager_, settings);
    TFakeProviders::Instance().Reset({200, kMspaceAccepted});
  }
  void TearDown() override {
    // The manager goes before the database it was handed, so it is never left with a reference to
    // a destroyed one.
    manager_.reset();
    db_.reset();
    TClubClock::Release();
  }

  // A new manager over the same folder and database, as after the program was closed and opened again.
  void StartProgram() {
    // Reset before the new one is built: assigning alone would construct the second manager while
    // the first still existed over the same folder and database.
    manager_.reset();
    manager_ = std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir_.Path().string(),
                                                19027);
    manager_->SetLiveClubDatabase(*db_, club_lock_);
    // Connected again for each new manager, because the check is installed on the manager passed
    // in; RunPass relies on it.
    ConnectReminders(*manager_);
  }

  static void SetClock(int day, int hour, int minute) { TClubClock::Freeze({2025, 6, day, hour, minute, 0}); }

  // The recipient and text of each message the SMS provider received since the last reset.
  static std::vector<std::pair<std::string, std::string>> Sent() {
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& request : TFakeProviders::Instance().Received()) {
      const TJson body = TJson::parse(request.body);
      sent.emplace_back(body["recipient"].get<std::string>(), body["message"].get<std::string>());
    }
    return sent;
  }

  std::vector<TRenewalReminderLogEntry> Log() {
    std::vector<TRenewalReminderLogEntry> log;
    db_->RenewalReminderLog(50, log);
    return log;
  }

  TZevaroManager& Manager() { return *manager_; }
  TReminderClub& Club() { return *club_; }

 private:
  // Declared first and so destroyed last, after the objects that keep their files in it.
  TTempDir dir_;
  std::unique_ptr<TGymFitDB> db_;
  std::mutex club_lock_;
  std::unique_ptr<TReminderClub> club_;
  std::unique_ptr<TZevaroManager> manager_;
};

TEST_F(ReminderScheduleTest, AtTheSendTimeEachDueMemberGetsOneReminder) {
  // Three of these five must be left out: Carol's 30 days lie beyond the window, Dan is frozen and
  // Eve has no phone. Brian, expired a day ago, is still due.
  Club().Member("Amina Wanjiru", "0711000001", 2);
  Club().Member("Brian Otieno", "0711000002", -1);
  Club().Member("Carol Njeri", "0711000003", 30);
  Club().Member("Dan Frozen", "0711000004", 2, "Frozen");
  Club().Member("Eve Nophone", "", 2);

  SetClock(10, 8, 59);
  CheckScheduledReminders(Manager());
  EXPECT_TRUE(Sent().empty()) << "before the send time";

  SetClock(10, 9, 0);
  Manager().Scheduler().RunPass();  // the scheduler's own tick runs the installed check
  // Ordered by expiry date, not by registration: Brian, expired on 9 June (10 - 1), precedes
  // Amina, who expires on 12 June (10 + 2) and was registered first.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0711000002", "Hi Brian, Monthly ends 2025-06-09 (-1)"},
      {"0711000001", "Hi Amina, Monthly ends 2025-06-12 (2)"},
  };
  EXPECT_EQ(Sent(), expected);

  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  for (const auto& entry : log) {
    EXPECT_EQ(entry.status, TRenewalReminderStatus::Sent) << entry.member_name;
    EXPECT_EQ(entry.channel, "sms");
  }
  EXPECT_EQ(LoadReminderSettings(Manager()).last_run_date, "2025-06-10");
}

TEST_F(ReminderScheduleTest, RemindersAreOffUntilTheClubTurnsThemOn) {
  Club().Member("Amina Wanjiru", "0711000001", 2);
  TReminderSettings settings = LoadReminderSettings(Manager());
  settings.enabled = false;
  SaveReminderSettings(Manager(), settings);
  SetClock(10, 9, 30);
  CheckScheduledReminders(Manager());
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(TReminderSettings{}.enabled) << "a new club must opt in";
}

TEST_F(ReminderScheduleTest, SwitchedOnAfterTheSendTimeTheFirstRoundWaitsForTomorrow) {
  Club().Member("Amina Wanjiru", "0711000001", 3);
  TReminderSettings settings = LoadReminderSettings(Manager());
  settings.enabled = true;
  SetClock(10, 8, 59);
  FirstRunAtNextSendTime(settings);
  EXPECT_EQ(settings.last_run_date, "") << "switched on before the send time: today's round still goes";

  SetClock(10, 14, 0);
  // At 14:00 today's 09:00 has passed, so this call marks today as already run and the 23:00 check
  // finds the day done. On the 11th the date differs, and Amina, 3 days from expiry on the 10th,
  // has 2 left and is still due.
  FirstRunAtNextSendTime(settings);
  SaveReminderSettings(Manager(), settings);
  SetClock(10, 23, 0);
  CheckScheduledReminders(Manager());
  EXPECT_TRUE(Sent().empty());

  SetClock(11, 9, 0);
  CheckScheduledReminders(Manager());
  EXPECT_EQ(Sent().size(), 1u) << "switched on at 14:00, sent the next morning";
}

// Two records prevent a repeat. The stored last run date stops a second round on the same day, and
// the log of sent reminders stops a second message for the same expiry date even when a round does
// run.
TEST_F(ReminderScheduleTest, ARestartOnTheSameDaySendsNothingAgain) {
  Club().Member("Amina Wanjiru", "0711000001", 2);
  SetClock(10, 9, 0);
  CheckScheduledReminders(Manager());
  ASSERT_EQ(Sent().size(), 1u);

  StartProgram();
  SetClock(10, 15, 0);
  CheckScheduledReminders(Manager());
  EXPECT_EQ(Sent().size(), 1u) << "the day's run is remembered across the restart";

  // A run cut short before it could mark the day: the record of what was sent still holds.
  TReminderSettings settings = LoadReminderSettings(Manager());
  settings.last_run_date = "";
  SaveReminderSettings(Manager(), settings);
  CheckScheduledReminders(Manager());
  EXPECT_EQ(Sent().size(), 1u);

  // The next days of the alert window: still the same expiry date, so still nothing.
  SetClock(11, 9, 0);
  CheckScheduledReminders(Manager());
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ReminderScheduleTest, ARenewedMemberGetsNone) {
  // Member returns the record as registration filled it, without the forced expiry date; that is
  // enough here because Renew reads only its id. The renewal takes Amina out of the due list,
  // leaving Brian alone.
  const TMemberRecord renewed = Club().Member("Amina Wanjiru", "0711000001", 2);
  Club().Member("Brian Otieno", "0711000002", 3);
  Club().Renew(renewed);
  SetClock(10, 9, 0);
  CheckScheduledReminders(Manager());
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].first, "0711000002");
}

// The day counts as run even when the send fails, so 09:20 makes no second attempt. Unlike a sent
// entry, a failed one does not count as a reminder given, so the next day's round picks Amina up
// again.
TEST_F(ReminderScheduleTest, AFailureIsLoggedAndTriedAgainTheNextDay) {
  Club().Member("Amina Wanjiru", "0711000001", 2);
  TFakeProviders::Instance().Reset({500, "<html>down</html>"});
  SetClock(10, 9, 0);
  CheckScheduledReminders(Manager());
  SetClock(10, 9, 20);
  CheckScheduledReminders(Manager());
  EXPECT_EQ(TFakeProviders::Instance().Received().size(), 1u) << "one attempt a day";
  auto log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].status, TRenewalReminderStatus::Failed);
  EXPECT_FALSE(log[0].detail.empty());
  EXPECT_EQ(log[0].detail.find("ms_key"), std::string::npos) << "no credential in the log";

  // Reset also empties the list of received requests, so the single one counted below is the
  // retry.
  TFakeProviders::Instance().Reset({200, kMspaceAccepted});
  SetClock(11, 9, 0);
  CheckScheduledReminders(Manager());
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].second, "Hi Amina, Monthly ends 2025-06-12 (1)");
  log = Log();
  // Both attempts stay in the log, newest first: the Sent entry of the 11th is at index 0, ahead
  // of the Failed one of the 10th.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].status, TRenewalReminderStatus::Sent);
}

TEST_F(ReminderScheduleTest, OpeningWhatsAppOnTheDeskCountsAsNotSent) {
  Club().Member("Amina Wanjiru", "0711000001", 2);
  TReminderSettings settings = LoadReminderSettings(Manager());
  settings.channel = "whatsapp";  // the stored WhatsApp provider is the default, opening WhatsApp here
  SaveReminderSettings(Manager(), settings);
  SetClock(10, 9, 0);
  CheckScheduledReminders(Manager());
  const auto log = Log();
  ASSERT_EQ(log.size(), 1u);
  // Opening a chat on the desk delivers nothing by itself, so the round logs Failed, and the
  // detail names the kind of provider to use instead.
  EXPECT_EQ(log[0].status, TRenewalReminderStatus::Failed);
  EXPECT_NE(log[0].detail.find("WhatsApp Business provider"), std::string::npos) << log[0].detail;
}

// A check made while a button run is in progress sends nothing and leaves the day unmarked; had it
// set the last run date, the later check at the same 09:00 would skip the day. The inner block
// ends the button's hold before that check.
TEST_F(ReminderScheduleTest, ASendNowRunHoldsOffTheSchedule) {
  Club().Member("Amina Wanjiru", "0711000001", 2);
  SetClock(10, 9, 0);
  {
    const std::lock_guard<std::mutex> button(ReminderRunMutex());
    CheckScheduledReminders(Manager());
  }
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(LoadReminderSettings(Manager()).last_run_date, "") << "the schedule tries again at its next tick";
  CheckScheduledReminders(Manager());
  EXPECT_EQ(Sent().size(), 1u);
}

}  // namespace
