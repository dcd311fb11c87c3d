// The vendor sync cycle the manager's background threads run. It is empty for now: the vendor service
// (ticket resend, team sync, update check) is not part of the program yet, and the threads already call it
// at the right moments so that adding it changes nothing else. The scheduled checks are installed into the
// manager by the backups and the renewal reminders (TZevaroManager::SetScheduledCheck).
#pragma once

class TZevaroManager;

// Every third scheduler tick, and once shortly after start-up and after each update-check request.
void RunVendorSyncCycle(TZevaroManager& manager);
