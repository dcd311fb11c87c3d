// Whether the desk keeps working while a backup is made: the real server runs on loopback over the app
// folder, a few clients check members in, first with no backup for a set time, then for as long as a
// POST /api/zevaro/backup/run-now takes. Prints both latency lines and the run-now's own time.
#pragma once

#include <string>

#include "program_steps.h"

// quiet_seconds: how long the check-ins without a backup run (the backup's time alone makes them compare).
// False when the server did not start or the run-now was refused.
bool PrintCheckinsDuringBackup(const TAppFolder& folder, int members, const std::string& passphrase,
                               double quiet_seconds);
