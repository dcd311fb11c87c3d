/*
 * Builds the replies for direct sync between desks, both with status 200. Each finishes by reading
 * the local state through ReadParsedSyncState, and a state that cannot be read leaves out the
 * "state" key instead of failing the request.
 */
#include "suite/backup/sync_export.h"

#include "suite/backup/sync_actions.h"
#include "suite/backup/sync_state_source.h"
#include "suite/services/json_fields.h"
#include "suite/services/local_time.h"
#include "suite/services/zevaro_manager.h"

TBackupReply ExportSyncState(const TZevaroManager& manager) {
  TJson body = TJson::object();
  body["ok"] = true;
  body["appSlug"] = manager.AppSlug();
  body["appName"] = manager.AppName();
  body["version"] = TZevaroManager::SuiteVersion;
  body["machineId"] = manager.MachineId();
  body["exportedAt"] = LocalTimestampNow();
  if (std::optional<TJson> state = ReadParsedSyncState(manager)) body["state"] = std::move(*state);
  return {200, std::move(body)};
}

TBackupReply ImportSyncActions(const TZevaroManager& manager, const TJson& body) {
  const TJson* actions = FindMember(body, "actions");
  // A body without "actions" counts as zero applied and still gets the state back.
  const int applied = actions != nullptr ? ApplySyncActions(manager, *actions) : 0;
  TJson reply = TJson::object();
  reply["ok"] = true;
  reply["appliedCount"] = applied;
  // Read only after the replay has returned, so the document includes what the actions changed.
  if (std::optional<TJson> state = ReadParsedSyncState(manager)) reply["state"] = std::move(*state);
  return {200, std::move(reply)};
}
