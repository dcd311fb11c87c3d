// The backup screen's document (the configuration without the password, the saved backups and the cloud
// drives found) and the save of its settings.
#pragma once

#include "suite/backup/backup_reply.h"

class TZevaroManager;

inline constexpr int kFewestKeptBackups = 3;
inline constexpr int kMostKeptBackups = 365;

// {"ok":true,"config":{...},"backups":[...],"detectedDrives":[...]}. The password shows only as
// "passphraseConfigured" and "passphraseMask".
TJson BackupStatus(TZevaroManager& manager);

// Applies the keys the body has ("enabled", "interval", "localFolder", "networkFolder",
// "remoteCloudEnabled", "cloudEmail", "passphrase", "keepCount", "notificationsEnabled"; a value of the
// wrong JSON type counts as absent, except that "keepCount" then reads 30 and "notificationsEnabled" true),
// plans the next automatic backup an interval from now, and answers with BackupStatus. Turning automatic
// backups on without a password of four characters is refused with 422 and nothing is saved.
TBackupReply SaveBackupSettings(TZevaroManager& manager, const TJson& body);
