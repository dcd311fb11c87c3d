#include "suite/backup/backup_schedule.h"

#include "suite/backup/backup_config.h"
#include "suite/backup/backup_run.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

namespace {

// The due decision and the move of the next time happen under one hold of the lock, so a manual save of
// the settings in between cannot make one due time run twice.
bool TakeDueBackup(TZevaroManager& manager) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TJson config = LoadBackupConfig(manager);
  if (!FlagMember(config, "enabled", false) || !IsUsableBackupPassphrase(StoredPassphrase(config))) return false;
  const std::int64_t now = manager.UnixNow();
  const std::int64_t next = NextBackupEpochOf(config);
  if (next >= 1 && now < next) return false;
  config["nextBackupEpoch"] = now + BackupIntervalSeconds(TextMember(config, "interval", "daily"));
  SaveBackupConfig(manager, config);
  return true;
}

}  // namespace

void CheckScheduledBackup(TZevaroManager& manager) {
  if (!TakeDueBackup(manager)) return;
  TBackupRunRequest request;
  request.scheduled = true;
  RunBackup(manager, request);  // the outcome is recorded in the configuration
}

void ConnectBackups(TZevaroManager& manager, TGymFitDB& store, std::mutex& club_lock) {
  manager.SetLiveClubDatabase(store, club_lock);
  manager.SetScheduledCheck("scheduled backup check", CheckScheduledBackup);
}
