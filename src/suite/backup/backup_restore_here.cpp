/*
 * Restores a backup on behalf of a request, limiting a named file to the configured backup
 * folders. The path is checked first, then RestoreBackup does the work, and a success is announced
 * with a notification.
 */
#include "suite/backup/backup_restore_here.h"

#include <algorithm>
#include <mutex>

#include "common/text.h"
#include "suite/backup/backup_config.h"
#include "suite/backup/backup_folders.h"
#include "suite/backup/backup_restore.h"
#include "suite/services/json_fields.h"
#include "suite/services/notifications.h"
#include "suite/services/zevaro_manager.h"

namespace {

bool HasUpload(const TJson& request) {
  const TJson* upload = FindMember(request, "dataBase64");
  if (upload == nullptr || !upload->is_string()) return false;
  const std::string& text = upload->get_ref<const std::string&>();
  // A blank upload counts as none. This test must agree with the one in RestoreBackup, or a
  // request could skip the folder check here and still have its "filePath" read there.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20; });
}

// The path a request restores from when it brings no upload; empty when it names none.
std::string RequestedPath(const TJson& request) {
  return HasUpload(request) ? std::string() : Trim(TextMember(request, "filePath"));
}

bool InBackupFolders(TZevaroManager& manager, const std::string& path) {
  const TBackupFolders folders = ConfiguredBackupFolders(manager);
  return IsDirectlyInFolder(path, folders.device) || IsDirectlyInFolder(path, folders.second);
}

}  // namespace

TBackupReply RestoreBackupHere(TZevaroManager& manager, const TJson& request) {
  const std::string path = RequestedPath(request);
  if (!path.empty() && !InBackupFolders(manager, path)) return BackupRefusal(403, kRestoreOutsideFoldersMessage);

  TRestoreTarget target = RestoreTargetOf(manager, manager.LiveClubDatabase());
  // Called only when the request brings no usable passphrase. The lock covers just the loading of
  // the configuration and is released before RestoreBackup takes it for the writes.
  target.stored_passphrase = [&manager] {
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    return StoredPassphrase(LoadBackupConfig(manager));
  };
  const TRestoreReply restored = RestoreBackup(request, target);
  if (restored.status == 200) {
    Notify(manager, manager.AppName() + " Backup Restored",
           "Restored " + std::to_string(restored.restored_files) + " record file(s) from backup taken " +
               (restored.backup_created_at.empty() ? std::string("earlier") : restored.backup_created_at) + ".",
           false, "restore");
  }
  // The body is text that RestoreBackup produced with dump, on refusal as well as on success, so
  // it parses back into an object.
  return {restored.status, TJson::parse(restored.body)};
}
