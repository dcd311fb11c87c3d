#include "suite/gateway/cloud_vault_routes.h"

#include <utility>

#include "suite/backup/cloud_vault_calls.h"

namespace {

// The vault's list and delete answers go to the screen byte for byte, so they are not parsed and re-printed.
void Answer(TSuiteReply& reply, TVaultRouteReply answer) {
  reply.status = answer.status;
  reply.content_type = "application/json; charset=utf-8";
  reply.body = std::move(answer.body);
}

}  // namespace

void HandleCloudBackupStatus(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  Answer(reply, CloudBackupStatus(manager, body));
}

void HandleCloudBackupRestore(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  Answer(reply, RestoreCloudBackup(manager, body));
}

void HandleCloudBackupDelete(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  Answer(reply, DeleteCloudBackup(manager, body));
}
