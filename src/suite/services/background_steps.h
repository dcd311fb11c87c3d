// The jobs the manager's background threads run. Both are empty for now: the backup schedule and the vendor
// service (ticket resend, team sync, update check) are not part of the program yet, and the threads already
// call them at the right moments so that adding them changes nothing else.
#pragma once

class TZevaroManager;

// Every 20 seconds on the scheduler thread: makes a backup when one is due.
void CheckScheduledBackup(TZevaroManager& manager);
// Every third scheduler tick, and once shortly after start-up and after each update-check request.
void RunVendorSyncCycle(TZevaroManager& manager);
