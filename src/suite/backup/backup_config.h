// The backup configuration, "zevaro_backup_config.json": whether and how often this PC backs up, where the
// copies go, the backup password, and how the last backup went. The password is sealed in the file
// (secret_box.h) and in clear only in memory; a value written in clear by hand is read as it stands and
// sealed at the next save. The file is never packed into a backup, nor restored from one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr int kDefaultKeepCount = 30;
// Shorter passwords are refused for making, scheduling and restoring backups alike.
inline constexpr std::size_t kShortestBackupPassphrase = 4;

// Every key with its default, in the file's order.
TJson DefaultBackupConfig(const TZevaroManager& manager);
// The stored object as it stands, with the password in clear (a missing key reads its default at each use
// through the readers below); the defaults when the file is missing or unusable. Hold the manager's Lock
// from the load to the save of a change.
TJson LoadBackupConfig(TZevaroManager& manager);
// Writes the object with the password sealed, readable by this user only. Throws std::runtime_error when
// the file cannot be written or the password cannot be sealed; nothing is written then.
void SaveBackupConfig(TZevaroManager& manager, const TJson& config);

// Readers with the file's defaults; texts are trimmed.
std::string StoredPassphrase(const TJson& config);
std::string DeviceFolderOf(const TZevaroManager& manager, const TJson& config);  // BackupsFolder when blank
std::string SecondFolderOf(const TJson& config);
int KeepCountOf(const TJson& config);

// The two folders backups go to, read together under the manager's lock; second is "" when none is set.
struct TBackupFolders {
  std::string device;
  std::string second;
};
TBackupFolders ConfiguredBackupFolders(TZevaroManager& manager);
std::int64_t NextBackupEpochOf(const TJson& config);

// At least four characters (not bytes: an accented password is as long as it looks).
bool IsUsableBackupPassphrase(std::string_view passphrase);

// The interval word as stored: "hourly", "6hours", "daily" or "weekly", any other word "daily".
std::string IntervalWord(std::string_view word);
// Seconds between automatic backups for the word: 3600, 21600, 604800, and 86400 for "daily" and any other.
std::int64_t BackupIntervalSeconds(std::string_view word);
