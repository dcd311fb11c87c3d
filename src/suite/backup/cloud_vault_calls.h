// The backup screen's view of the remote vault: listing its copies, restoring one into this PC and deleting
// one. The vault's own answers to a list or delete are handed to the screen as they came, with their status.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"

class TZevaroManager;

struct TVaultRouteReply {
  int status = 200;
  std::string body;  // a JSON object's text
};

// request: "cloudEmail" and "passphrase" (blank: the stored ones). The proof goes with the list request
// only when the password has at least four characters.
TVaultRouteReply CloudBackupStatus(TZevaroManager& manager, const TJson& request);
// request: "backupId", "cloudEmail", "passphrase". The copy is fetched and restored as an uploaded backup
// file would be (backup_restore_here.h); nothing local changes when the fetch or the unlock fails.
TVaultRouteReply RestoreCloudBackup(TZevaroManager& manager, const TJson& request);
// request: "backupId", "cloudEmail", "passphrase".
TVaultRouteReply DeleteCloudBackup(TZevaroManager& manager, const TJson& request);
