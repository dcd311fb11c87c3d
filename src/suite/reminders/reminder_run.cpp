/*
 * Runs renewal reminders in two steps: one lists the due members with their rendered messages, the
 * other sends that list and records each attempt. The club database's lock is held only around
 * single store calls, so rendering and sending do not block its other users.
 */
#include "suite/reminders/reminder_run.h"

#include "store/gym_fit_db.h"
#include "suite/reminders/reminder_send.h"
#include "suite/reminders/reminder_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kNoClubDatabase = "The club database is not open.";

TReminderFields FieldsOf(const TRenewalReminderDue& member) {
  return {member.full_name, member.plan_name, member.expiry_date, member.days_left};
}

}  // namespace

// Neither function below takes this mutex. A caller must hold it across listing and sending, or
// overlapping runs could message the same member twice.
std::mutex& ReminderRunMutex() {
  static std::mutex run;
  return run;
}

bool ListDueReminders(TZevaroManager& manager, std::chrono::sys_days today, const TReminderSettings& settings,
                      std::vector<TReminderToSend>& due, std::string& error) {
  // Cleared before the database check, so a failed call leaves no reminders from an earlier one.
  due.clear();
  const TLiveClubDatabase* club = manager.LiveClubDatabase();
  if (club == nullptr) {
    error = kNoClubDatabase;
    return false;
  }
  std::vector<TRenewalReminderDue> members;
  {
    const std::lock_guard<std::mutex> hold(club->lock);
    club->store.DueRenewalReminders(today, members);
  }
  due.reserve(members.size());
  for (TRenewalReminderDue& member : members) {
    // Rendered first, because the next line moves the member away.
    std::string message = RenderReminderText(settings.text_template, FieldsOf(member));
    due.push_back({std::move(member), std::move(message)});
  }
  return true;
}

TReminderRunSummary SendReminders(TZevaroManager& manager, const TReminderSettings& settings,
                                  const std::vector<TReminderToSend>& due) {
  TReminderRunSummary summary;
  const TLiveClubDatabase* club = manager.LiveClubDatabase();
  // Without a database no attempt could be recorded, so nothing is sent and the summary comes back
  // empty.
  if (club == nullptr) return summary;
  for (const TReminderToSend& reminder : due) {
    // No lock is held while the message goes out: a provider may take seconds, the modem longer.
    const TReminderSendResult result =
        SendReminderMessage(manager, settings.channel, reminder.member.phone, reminder.message);
    TRenewalReminderAttempt attempt;
    attempt.member_id = reminder.member.member_id;
    attempt.expiry_date = reminder.member.expiry_date;
    attempt.kind = reminder.member.kind;
    attempt.channel = settings.channel;
    attempt.status = result.sent ? TRenewalReminderStatus::Sent : TRenewalReminderStatus::Failed;
    attempt.detail = result.detail;
    {
      const std::lock_guard<std::mutex> hold(club->lock);
      club->store.RecordRenewalReminder(attempt);
    }
    (result.sent ? summary.sent : summary.failed) += 1;
    // Outcomes keep the order of the due list: with three reminders and one failure, sent grows by
    // 2, failed by 1 and outcomes by 3.
    summary.outcomes.push_back({reminder.member, result.sent, result.detail});
  }
  return summary;
}
