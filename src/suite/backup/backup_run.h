// Making one backup: the data folder packed and encrypted with the backup password, written to the device
// folder and, when one is set, to the second folder (a shared or cloud-drive folder), each then pruned to
// the configured number of files, and sent to the remote vault when asked or configured. The outcome is
// recorded in the backup configuration and announced.
#pragma once

#include <cstdint>
#include <string>

#include "suite/backup/backup_reply.h"

class TZevaroManager;

struct TBackupRunRequest {
  // Blank texts take the stored values; non-blank ones are stored for the next run.
  std::string passphrase;
  std::string device_folder;
  std::string second_folder;
  std::string cloud_email;
  bool scheduled = false;     // made by the schedule, not by a person
  bool include_data = false;  // the reply carries the file's Base64 as "dataBase64"
  bool force_cloud = false;   // upload to the remote cloud even when the configuration does not
};

// slug + "_" + the local time as "yyyymmdd_hhnnss" + ".zvrbkp".
std::string BackupFileName(const std::string& app_slug, std::int64_t unix_seconds);

// 200 with {"ok":true,"fileName","localPath","networkPath","networkSaved","cloudSaved","cloudError",
// "packedFiles","sizeBytes","status","message"[,"dataBase64"]}; 422 for a password under four characters
// (nothing changes); 500 when the device copy cannot be written (recorded as "error").
TBackupReply RunBackup(TZevaroManager& manager, const TBackupRunRequest& request);
