// What other desks on the club's network read and send directly: the state export and an import of actions
// to replay ("/api/zevaro/sync/export" and "/api/zevaro/sync/import").
#pragma once

#include "suite/backup/backup_reply.h"

class TZevaroManager;

// {"ok":true,"appSlug","appName","version","machineId","exportedAt","state"}; "state" is left out when the
// state cannot be read.
TBackupReply ExportSyncState(const TZevaroManager& manager);

// Replays the body's "actions" array, then {"ok":true,"appliedCount":n,"state":the state after them}.
TBackupReply ImportSyncActions(const TZevaroManager& manager, const TJson& body);
