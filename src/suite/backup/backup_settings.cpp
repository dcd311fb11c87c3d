/*
 * Builds the backup screen's document and saves the settings sent from it. SaveBackupSettings
 * loads the configuration, lets ApplySettings change that copy in memory, checks the result, and
 * only then writes it, so a refused save leaves the stored settings untouched. It answers with
 * BackupStatus, which reads the stored data again, and the screen therefore shows what was kept.
 * Both hold the manager's lock throughout; it has to be recursive because the save calls
 * BackupStatus while holding it.
 */
#include "suite/backup/backup_settings.h"

#include <algorithm>
#include <mutex>

#include "common/text.h"
#include "suite/backup/backup_config.h"
#include "suite/backup/backup_folders.h"
#include "suite/backup/cloud_drives.h"
#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/local_time.h"
#include "suite/services/zevaro_manager.h"

namespace {

// Gives null both for a missing key and for one of another JSON type, so callers leave the stored
// setting alone in either case.
const TJson* Typed(const TJson& body, std::string_view key, bool (TJson::*is_type)() const noexcept) {
  const TJson* value = FindMember(body, key);
  return value != nullptr && (value->*is_type)() ? value : nullptr;
}

TJson ConfigView(TZevaroManager& manager, const TJson& config, const TJson& integrations) {
  const std::string passphrase = StoredPassphrase(config);
  const bool enabled = FlagMember(config, "enabled", false);
  const std::int64_t next = NextBackupEpochOf(config);
  TJson view = TJson::object();
  view["enabled"] = enabled;
  view["interval"] = TextMember(config, "interval", "daily");
  view["localFolder"] = DeviceFolderOf(manager, config);
  view["networkFolder"] = SecondFolderOf(config);
  view["remoteCloudEnabled"] = FlagMember(config, "remoteCloudEnabled", false);
  view["cloudEmail"] = Trim(TextMember(config, "cloudEmail"));
  view["lastCloudBackupAt"] = TextMember(config, "lastCloudBackupAt");
  view["passphraseConfigured"] = IsUsableBackupPassphrase(passphrase);
  // The mask has a fixed length, so it does not show how long the password is. It appears for any
  // non-empty password, even one too short to count as configured.
  view["passphraseMask"] = passphrase.empty() ? "" : "********";
  view["keepCount"] = KeepCountOf(config);
  view["lastBackupAt"] = TextMember(config, "lastBackupAt");
  view["lastBackupStatus"] = TextMember(config, "lastBackupStatus", "never");
  view["lastBackupMessage"] = TextMember(config, "lastBackupMessage");
  view["lastBackupFile"] = TextMember(config, "lastBackupFile");
  // Empty while automatic backups are off or when no time is planned, so a leftover time is not
  // shown as a coming backup.
  view["nextBackupAt"] = enabled && next > 0 ? LocalTimeText(next) : "";
  view["notificationsEnabled"] = FlagMember(integrations, "notificationsEnabled", true);
  return view;
}

// Changes only the copy it is given; the caller validates and saves it.
void ApplySettings(TZevaroManager& manager, const TJson& body, TJson& config) {
  if (const TJson* enabled = Typed(body, "enabled", &TJson::is_boolean)) config["enabled"] = *enabled;
  if (const TJson* interval = Typed(body, "interval", &TJson::is_string)) {
    config["interval"] = IntervalWord(interval->get<std::string>());
  }
  if (const TJson* folder = Typed(body, "localFolder", &TJson::is_string)) {
    const std::string trimmed = Trim(folder->get<std::string>());
    // A blank device folder goes back to the manager's own backups folder, while a blank second
    // folder below is stored empty and so turns that copy off.
    config["localFolder"] = trimmed.empty() ? manager.BackupsFolder().string() : trimmed;
  }
  if (const TJson* folder = Typed(body, "networkFolder", &TJson::is_string)) {
    config["networkFolder"] = Trim(folder->get<std::string>());
  }
  if (const TJson* remote = Typed(body, "remoteCloudEnabled", &TJson::is_boolean)) {
    config["remoteCloudEnabled"] = *remote;
  }
  if (const TJson* email = Typed(body, "cloudEmail", &TJson::is_string)) {
    config["cloudEmail"] = AsciiLower(Trim(email->get<std::string>()));
  }
  if (const TJson* passphrase = Typed(body, "passphrase", &TJson::is_string)) {
    const std::string trimmed = Trim(passphrase->get<std::string>());
    // A blank password keeps the stored one, so the screen can send its form without knowing the
    // password; it cannot be cleared this way.
    if (!trimmed.empty()) config["passphrase"] = trimmed;
  }
  // The key's presence is tested apart from its type, because a value such as "10" or 7.5 resets
  // the count to the default instead of being ignored.
  if (FindMember(body, "keepCount") != nullptr) {
    const TJson* keep = Typed(body, "keepCount", &TJson::is_number_integer);
    long long wanted = kDefaultKeepCount;
    if (keep != nullptr) {
      // Read through the unsigned form where there is one, so a huge count is large, not wrapped negative.
      wanted = keep->is_number_unsigned()
                   ? static_cast<long long>(std::min<unsigned long long>(keep->get<unsigned long long>(),
                                                                         kMostKeptBackups))
                   : keep->get<long long>();
    }
    // A count of 1 becomes 3, -5 becomes 3 and 1000 becomes 365.
    config["keepCount"] = std::clamp<long long>(wanted, kFewestKeptBackups, kMostKeptBackups);
  }
}

}  // namespace

TJson BackupStatus(TZevaroManager& manager) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  const TJson config = LoadBackupConfig(manager);
  const TJson integrations = LoadIntegrations(manager);
  const std::string device_folder = DeviceFolderOf(manager, config);
  const std::string second_folder = SecondFolderOf(config);
  TJson backups = TJson::array();
  ListBackups(device_folder, "On This Device", manager.AppSlug(), backups);
  // Without the SameFolder test, two settings naming one folder would list each backup twice.
  if (!second_folder.empty() && !SameFolder(second_folder, device_folder)) {
    ListBackups(second_folder, "Your Drive / Shared Folder", manager.AppSlug(), backups);
  }
  TJson status = TJson::object();
  status["ok"] = true;
  status["config"] = ConfigView(manager, config, integrations);
  status["backups"] = std::move(backups);
  status["detectedDrives"] = DetectCloudDrives(manager);
  return status;
}

TBackupReply SaveBackupSettings(TZevaroManager& manager, const TJson& body) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TJson config = LoadBackupConfig(manager);
  TJson integrations = LoadIntegrations(manager);
  ApplySettings(manager, body, config);
  const bool enabled = FlagMember(config, "enabled", false);
  // Checked after the new values are applied, so a password sent in the same request as "enabled"
  // is enough.
  if (enabled && !IsUsableBackupPassphrase(StoredPassphrase(config))) {
    return BackupRefusal(422, "Set a backup password (at least 4 characters) before turning on automatic backups.");
  }
  // Replanned on every save, so saving any setting while automatic backups are on moves the next
  // one a full interval away. Turning them off stores 0, which the scheduler reads as nothing
  // planned.
  config["nextBackupEpoch"] =
      enabled ? manager.UnixNow() + BackupIntervalSeconds(TextMember(config, "interval", "daily")) : 0;
  SaveBackupConfig(manager, config);
  if (FindMember(body, "notificationsEnabled") != nullptr) {
    integrations["notificationsEnabled"] = FlagMember(body, "notificationsEnabled", true);
    SaveIntegrations(manager, integrations);
  }
  return {200, BackupStatus(manager)};
}
