// Automatic backups: the scheduler's check for a backup that is due, and connecting the backups to the
// running program.
#pragma once

#include <mutex>

class TGymFitDB;
class TZevaroManager;

// When automatic backups are on with a usable stored password and their time has come (or none is
// planned), plans the next one an interval from now and makes a backup with the stored settings. The next
// time moves on before the run, so one due time makes one backup and a failing run waits a whole interval.
void CheckScheduledBackup(TZevaroManager& manager);

// Called once by the server that serves the club store, before it serves: a restore replaces the store's
// contents through its own connection under the club-route lock, and the manager's scheduler runs
// CheckScheduledBackup.
void ConnectBackups(TZevaroManager& manager, TGymFitDB& store, std::mutex& club_lock);
