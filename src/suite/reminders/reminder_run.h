// A run of renewal reminders: who is due today with the text each would get, and sending them all. The daily
// schedule and the "send reminders now" route both go through here, one run at a time.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "store/renewal_reminder_records.h"
#include "suite/reminders/reminder_settings.h"

class TZevaroManager;

struct TReminderToSend {
  TRenewalReminderDue member;
  std::string message;
};

struct TReminderOutcome {
  TRenewalReminderDue member;
  bool sent = false;
  std::string detail;
};

struct TReminderRunSummary {
  int sent = 0;
  int failed = 0;
  std::vector<TReminderOutcome> outcomes;  // in the order of the due list
};

// Held for the whole of a run, so the schedule and the button never send side by side; the button answers
// "busy" instead of waiting, and the schedule tries again at its next tick.
std::mutex& ReminderRunMutex();

// The members due a reminder on the day with their rendered texts. False when the program has no club
// database open (error says so).
bool ListDueReminders(TZevaroManager& manager, std::chrono::sys_days today, const TReminderSettings& settings,
                      std::vector<TReminderToSend>& due, std::string& error);

// Sends each reminder on the settings' channel and records every attempt in the club database. Hold
// ReminderRunMutex() from the listing to the end of the sending, so that nothing on the list went out since.
TReminderRunSummary SendReminders(TZevaroManager& manager, const TReminderSettings& settings,
                                  const std::vector<TReminderToSend>& due);
