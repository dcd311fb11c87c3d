// Restoring a backup: the envelope is opened with the password, the archive inside is checked whole (its
// application, every file's size and digest) before anything is written, and its files are then put back
// into the data folder; the club database's contents are replaced table by table in one transaction. The
// backup configuration is never restored, so a restore cannot change where and how this PC backs up.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "suite/backup/database_restore.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

// What a restore reads into memory at most. Backups are handled whole in memory; these keep a crafted or
// mistaken upload from taking all of it.
struct TBackupSizeLimits {
  std::size_t backup_file_bytes = std::size_t{512} << 20;  // the backup file (envelope) itself
  std::size_t archive_file_bytes = std::size_t{256} << 20;  // one file inside its archive
};

struct TRestoreTarget {
  std::string app_slug;  // lower case; an archive of another application is refused
  std::filesystem::path data_folder;
  std::filesystem::path temporary_folder;
  // Held through the writes, so two restores, or a restore and a save of a data file, never interleave.
  std::recursive_mutex* files_lock = nullptr;
  // The database the running program holds open, when it does (see RestoreDatabaseFile).
  const TLiveClubDatabase* live_database = nullptr;
  // The password kept in the backup configuration, for a request that brings none.
  std::function<std::string()> stored_passphrase;
  TBackupSizeLimits limits;
};
TRestoreTarget RestoreTargetOf(TZevaroManager& manager, const TLiveClubDatabase* live_database);

struct TRestoreReply {
  int status = 200;
  std::string body;  // {"ok":true,...} or the JSON error envelope
  // On success: how many files were put back, and when the backup was taken ("" when the archive says not).
  int restored_files = 0;
  std::string backup_created_at;
};

// request: {"passphrase", and "dataBase64" (an uploaded backup file) or "filePath" (a backup file here)}.
TRestoreReply RestoreBackup(const TJson& request, const TRestoreTarget& target);
