// A restore asked for from the backup screen: of an uploaded backup file, or of a saved one in this PC's
// backup folders, into the running program, announced once done.
#pragma once

#include "suite/backup/backup_reply.h"

class TZevaroManager;

inline constexpr const char* kRestoreOutsideFoldersMessage =
    "Only backups saved in this PC's backup folders can be restored by path.";

// RestoreBackup (backup_restore.h) with the stored password as the fallback, through the live club store
// the manager knows. A "filePath" (used when no upload is given) must name a file directly inside the
// device folder or the second folder once links are resolved; any other path is refused with 403 before
// it is read. A restore that succeeds is announced with a notification of kind "restore".
TBackupReply RestoreBackupHere(TZevaroManager& manager, const TJson& request);
