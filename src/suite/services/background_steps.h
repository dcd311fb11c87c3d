// The vendor sync cycle the manager's background threads run: it resends the support tickets the vendor has
// not received, runs the team sync when it is set up (the step the program installs with
// TZevaroManager::SetTeamSyncStep), and checks for a newer version of the program. The scheduled checks are
// installed into the manager by the backups and the renewal reminders (TZevaroManager::SetScheduledCheck).
#pragma once

class TZevaroManager;

// Every third scheduler tick, and once shortly after start-up and after each update-check request. Only one
// runs at a time (SyncBusy); a cycle started meanwhile returns at once.
void RunVendorSyncCycle(TZevaroManager& manager);
