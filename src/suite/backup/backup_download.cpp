#include "suite/backup/backup_download.h"


#include "common/text.h"
#include "suite/backup/archive_files.h"
#include "suite/backup/backup_codec.h"
#include "suite/backup/backup_config.h"
#include "suite/backup/backup_folders.h"
#include "suite/backup/file_bytes.h"
#include "suite/services/zevaro_manager.h"

namespace {

// The folder the file is read from: the second folder when asked for and set; else the device folder,
// unless the file is not there and a second folder is set.
std::string FolderOf(const std::string& source, const std::string& name, const std::string& device_folder,
                     const std::string& second_folder) {
  if (second_folder.empty()) return device_folder;
  if (AsciiLower(source).find("network") != std::string::npos) return second_folder;
  std::error_code failure;
  return std::filesystem::exists(std::filesystem::path(device_folder) / name, failure) ? device_folder
                                                                                       : second_folder;
}

}  // namespace

TBackupReply DownloadBackup(TZevaroManager& manager, const std::string& source, const std::string& file) {
  const std::optional<std::string> name = ArchiveEntryFileName(Trim(file));
  if (!name || !AsciiLower(*name).ends_with(kBackupExtension)) return BackupRefusal(422, "Invalid backup filename.");

  const TBackupFolders folders = ConfiguredBackupFolders(manager);
  const std::string folder = FolderOf(source, *name, folders.device, folders.second);
  const std::filesystem::path path = std::filesystem::path(folder) / *name;
  std::string bytes;
  // A link in the folder that leads elsewhere is not one of the saved backups.
  if (!IsDirectlyInFolder(path, folder) || !ReadFileBytes(path, bytes)) {
    return BackupRefusal(404, "Backup archive file not found on disk.");
  }
  TJson body = TJson::object();
  body["ok"] = true;
  body["fileName"] = *name;
  body["sizeBytes"] = bytes.size();
  body["dataBase64"] = EncodeBase64Bytes(bytes);
  return {200, std::move(body)};
}
