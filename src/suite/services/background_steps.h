// The vendor sync cycle the manager's background threads run. For now it resends the support tickets the
// vendor has not received; the team sync and the update check are not part of the program yet, and the
// threads already call it at the right moments so that adding them changes nothing else. The scheduled checks
// are installed into the manager by the backups and the renewal reminders (TZevaroManager::SetScheduledCheck).
#pragma once

class TZevaroManager;

// Every third scheduler tick, and once shortly after start-up and after each update-check request.
void RunVendorSyncCycle(TZevaroManager& manager);
