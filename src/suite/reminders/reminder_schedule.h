// The daily renewal reminders: once a day, at the club's send time or at the first tick after it (the program
// may have been closed then), every due member gets a reminder. The day of the run is kept in the settings
// file, so a restart later that day sends nothing again; the club database's record of sent reminders
// keeps a run that was cut short from sending anything twice when it runs again.
#pragma once

#include "suite/reminders/reminder_settings.h"

class TZevaroManager;

// One scheduler tick's check.
void CheckScheduledReminders(TZevaroManager& manager);

// Settings that switch the reminders on after today's send time has passed count today as done, so the first
// round goes out at the next send time rather than unannounced within seconds of the save; the button sends
// today's round after a look at who would get it.
void FirstRunAtNextSendTime(TReminderSettings& settings);

// Installs the check into the manager's scheduler.
void ConnectReminders(TZevaroManager& manager);
