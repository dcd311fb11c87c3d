/*
 * Hands team sync requests to the backup services, whose outcome supplies both the HTTP status and
 * the JSON body of the reply.
 */
#include "suite/gateway/sync_routes.h"

#include "suite/backup/cloud_sync.h"
#include "suite/backup/sync_export.h"
#include "suite/gateway/route_io.h"

namespace {

void Answer(TSuiteReply& reply, const TBackupReply& outcome) { SetJsonReply(reply, outcome.status, outcome.body); }

}  // namespace

void HandleSyncExport(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  Answer(reply, ExportSyncState(manager));
}

void HandleSyncImport(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  Answer(reply, ImportSyncActions(manager, body));
}

// The room code and passkey are taken from the body on each call; nothing is remembered here
// between calls.
void HandleCloudSyncNow(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  Answer(reply, CloudSyncNow(manager, JsonText(body, "syncRoomCode"), JsonText(body, "syncPasskey")));
}
