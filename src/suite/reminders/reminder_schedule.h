// The daily renewal reminders: once a day, at the club's send time or at the first tick after it (the program
// may have been closed then), every due member gets a reminder. The day of the run is kept in the settings
// file, so a restart later that day sends nothing again; the club database's record of sent reminders
// keeps a run that was cut short from sending anything twice when it runs again.
#pragma once

class TZevaroManager;

// One scheduler tick's check.
void CheckScheduledReminders(TZevaroManager& manager);

// Installs the check into the manager's scheduler.
void ConnectReminders(TZevaroManager& manager);
