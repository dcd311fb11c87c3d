#include "suite/reminders/reminder_schedule.h"

#include <cstdio>
#include <iostream>

#include "store/clock.h"
#include "suite/reminders/reminder_run.h"
#include "suite/services/zevaro_manager.h"

namespace {

std::string DateText(const TLocalDateTime& moment) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", moment.year, moment.month, moment.day);
  return text;
}

std::string TimeOfDayText(const TLocalDateTime& moment) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", moment.hour, moment.minute);
  return text;
}

// The day is marked only after the run, under the lock and on the settings as they are then, so that a save
// of the settings during the run is kept.
void MarkRunDone(TZevaroManager& manager, const std::string& today) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TReminderSettings settings = LoadReminderSettings(manager);
  settings.last_run_date = today;
  SaveReminderSettings(manager, settings);
}

}  // namespace

void CheckScheduledReminders(TZevaroManager& manager) {
  const std::unique_lock<std::mutex> run(ReminderRunMutex(), std::try_to_lock);
  if (!run.owns_lock()) return;  // the button is sending; the next tick looks again
  const TLocalDateTime now = TClubClock::Now();
  const std::string today = DateText(now);
  const TReminderSettings settings = LoadReminderSettings(manager);
  // Zero-padded texts compare in time order. A last run dated after today (the clock was put back) waits
  // for that day rather than sending a second round.
  if (!settings.enabled || TimeOfDayText(now) < settings.send_time || settings.last_run_date >= today) return;

  std::vector<TReminderToSend> due;
  std::string error;
  if (!ListDueReminders(manager, TClubClock::Today(), settings, due, error)) {
    std::cerr << "zevaro-fit: renewal reminders: " << error << std::endl;
    return;
  }
  const TReminderRunSummary summary = SendReminders(manager, settings, due);
  MarkRunDone(manager, today);
  if (summary.sent + summary.failed > 0) {
    std::cerr << "zevaro-fit: renewal reminders for " << today << ": " << summary.sent << " sent, "
              << summary.failed << " failed" << std::endl;
  }
}

void FirstRunAtNextSendTime(TReminderSettings& settings) {
  const TLocalDateTime now = TClubClock::Now();
  if (TimeOfDayText(now) >= settings.send_time) settings.last_run_date = DateText(now);
}

void ConnectReminders(TZevaroManager& manager) {
  manager.SetScheduledCheck("renewal reminders", CheckScheduledReminders);
}
