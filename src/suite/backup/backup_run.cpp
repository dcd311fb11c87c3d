/*
 * Makes one backup from start to finish and records how it went. RunBackup resolves its settings
 * once through EffectiveSettings, then packs, encrypts, writes the device copy, tries the second
 * copy and the upload, and lets DescribeOutcome turn the results into a status and a sentence.
 * Both go into the stored configuration and the reply, and the sentence is announced too. Only the
 * device copy decides success; trouble with the others ends as a "warning". The manager's lock is
 * dropped between reading the configuration and recording the run, so the recorders load a fresh
 * copy before they write.
 */
#include "suite/backup/backup_run.h"

#include <mutex>

#include "common/text.h"
#include "suite/backup/backup_archive.h"
#include "suite/backup/backup_codec.h"
#include "suite/backup/backup_config.h"
#include "suite/backup/backup_envelope.h"
#include "suite/backup/backup_folders.h"
#include "suite/backup/cloud_vault_upload.h"
#include "suite/backup/file_bytes.h"
#include "suite/services/json_fields.h"
#include "suite/services/local_time.h"
#include "suite/services/notifications.h"
#include "suite/services/zevaro_manager.h"

namespace {

// What this run uses: the request's values where given, else the stored ones.
struct TRunSettings {
  std::string passphrase;
  std::string device_folder;
  std::string second_folder;
  std::string cloud_email;
  bool upload = false;
  int keep = kDefaultKeepCount;
};

// Both sources are trimmed, so a request of "  " with a stored " abcd " gives "abcd". The result
// is empty only when both are blank.
std::string GivenOr(const std::string& given, const std::string& stored) {
  const std::string trimmed = Trim(given);
  return Trim(trimmed.empty() ? stored : trimmed);
}

// Returns a copy taken under the lock, so settings saved while the backup runs do not change where
// it writes or which password it uses.
TRunSettings EffectiveSettings(TZevaroManager& manager, const TBackupRunRequest& request) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  const TJson config = LoadBackupConfig(manager);
  TRunSettings settings;
  settings.passphrase = GivenOr(request.passphrase, StoredPassphrase(config));
  settings.device_folder = GivenOr(request.device_folder, TextMember(config, "localFolder"));
  if (settings.device_folder.empty()) settings.device_folder = manager.BackupsFolder().string();
  settings.second_folder = GivenOr(request.second_folder, TextMember(config, "networkFolder"));
  settings.cloud_email = AsciiLower(GivenOr(request.cloud_email, TextMember(config, "cloudEmail")));
  // A request can add an upload but cannot switch off a configured one.
  settings.upload = request.force_cloud || FlagMember(config, "remoteCloudEnabled", false);
  settings.keep = KeepCountOf(config);
  return settings;
}

// Where each copy went.
struct TRunOutcome {
  std::string file_name;
  std::string device_path;
  std::string second_path;  // empty unless that copy was written
  std::string second_error;
  bool cloud_saved = false;
  std::string cloud_error;
  std::string status;
  std::string message;
};

void DescribeOutcome(const TRunSettings& settings, TRunOutcome& outcome) {
  const std::string& name = outcome.file_name;
  // A folder that was set but has no written path means the second copy failed. With no folder
  // set, the empty path is normal and the status stays "ok".
  if (!settings.second_folder.empty() && outcome.second_path.empty()) {
    outcome.status = "warning";
    outcome.message = "Saved on this device (" + name + "), but your Drive / shared folder was unreachable: " +
                      outcome.second_error;
  } else {
    const bool second = !outcome.second_path.empty();
    outcome.status = "ok";
    if (second && outcome.cloud_saved) {
      outcome.message = "Backup saved safely to Device, Your Drive & Remote Cloud (" + name + ").";
    } else if (outcome.cloud_saved) {
      outcome.message = "Backup saved safely to Device & Remote Cloud (" + name + ").";
    } else if (second) {
      outcome.message = "Backup saved safely to Device & Your Drive folder (" + name + ").";
    } else {
      outcome.message = "Backup saved safely on this device (" + name + ").";
    }
  }
  // Runs after either branch and appends, so a run that missed both the second folder and the
  // vault reports both. An upload that failed without a note leaves status and message as they
  // are.
  if (settings.upload && !outcome.cloud_saved && !outcome.cloud_error.empty()) {
    outcome.status = "warning";
    outcome.message += " Remote Cloud note: " + outcome.cloud_error;
  }
}

// Leaves "lastBackupFile" and "nextBackupEpoch" alone, and does not store the values the request
// brought.
void RecordFailedRun(TZevaroManager& manager, const std::string& at, const std::string& error) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TJson config = LoadBackupConfig(manager);
  config["lastBackupAt"] = at;
  config["lastBackupStatus"] = "error";
  config["lastBackupMessage"] = "Local folder write failed: " + error;
  SaveBackupConfig(manager, config);
}

void RecordRun(TZevaroManager& manager, const TBackupRunRequest& request, const TRunSettings& settings,
               const TRunOutcome& outcome, const std::string& at) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TJson config = LoadBackupConfig(manager);
  // These tests look at the request, not at the effective settings: a value that came from the
  // configuration or the default folder is not written back, so it cannot undo a change saved
  // during the run.
  if (!Trim(request.passphrase).empty()) config["passphrase"] = settings.passphrase;
  if (!Trim(request.device_folder).empty()) config["localFolder"] = settings.device_folder;
  if (!Trim(request.second_folder).empty()) config["networkFolder"] = settings.second_folder;
  if (!Trim(request.cloud_email).empty()) config["cloudEmail"] = settings.cloud_email;
  if (outcome.cloud_saved) config["lastCloudBackupAt"] = at;
  config["lastBackupAt"] = at;
  config["lastBackupStatus"] = outcome.status;
  config["lastBackupMessage"] = outcome.message;
  config["lastBackupFile"] = outcome.device_path;
  // The interval is counted from the end of this run, so a manual backup also puts off the next
  // automatic one.
  if (FlagMember(config, "enabled", false)) {
    config["nextBackupEpoch"] = manager.UnixNow() + BackupIntervalSeconds(TextMember(config, "interval", "daily"));
  }
  SaveBackupConfig(manager, config);
}

}  // namespace

// Zero-padded digits with the largest unit first let one slug's names sort by local time; 14:07:09
// ends the stamp as "140709".
std::string BackupFileName(const std::string& app_slug, std::int64_t unix_seconds) {
  return app_slug + "_" + LocalTimeText(unix_seconds, "%Y%m%d_%H%M%S") + kBackupExtension;
}

TBackupReply RunBackup(TZevaroManager& manager, const TBackupRunRequest& request) {
  const TRunSettings settings = EffectiveSettings(manager, request);
  if (!IsUsableBackupPassphrase(settings.passphrase)) {
    return BackupRefusal(422, "Enter a backup password of at least 4 characters.");
  }

  // Packing, encryption and the writes run without the lock: a backup can take a while and the suite's
  // other data files must stay usable meanwhile.
  // The archive text is handed over to be enciphered where it lies; only the envelope stays.
  TPackedArchive archive = PackBackupArchive(ArchiveSourceOf(manager));
  // The archive text must not be read after this move; the file count beside it is still used for
  // the reply.
  const std::string bytes = EncryptOwnedBackupText(std::move(archive.json), settings.passphrase);
  // Read once, after packing and encryption, so the file name and the recorded time agree.
  const std::int64_t now = manager.UnixNow();
  const std::string at = LocalTimeText(now);

  TRunOutcome outcome;
  outcome.file_name = BackupFileName(manager.AppSlug(), now);
  outcome.device_path = (std::filesystem::path(settings.device_folder) / outcome.file_name).string();
  std::string error;
  // A failure here returns before any pruning, so the backups already in the folder stay.
  if (!WriteFileSafely(outcome.device_path, bytes, error)) {
    RecordFailedRun(manager, at, error);
    Notify(manager, manager.AppName() + " Backup Failed",
           "Could not save backup to " + settings.device_folder + ": " + error, false, "error");
    return BackupRefusal(500, "Could not save backup to " + settings.device_folder + " (" + error + ").");
  }
  PruneBackups(settings.device_folder, manager.AppSlug(), settings.keep);

  if (!settings.second_folder.empty()) {
    const std::string second_path = (std::filesystem::path(settings.second_folder) / outcome.file_name).string();
    if (WriteFileSafely(second_path, bytes, outcome.second_error)) {
      outcome.second_path = second_path;
      PruneBackups(settings.second_folder, manager.AppSlug(), settings.keep);
    }
  }
  if (settings.upload) {
    // A failed upload never fails the run: the device copy is already written.
    const TVaultUploadResult upload =
        UploadCloudBackup(manager, outcome.file_name, settings.cloud_email, settings.passphrase, bytes);
    outcome.cloud_saved = upload.saved;
    outcome.cloud_error = upload.note;
  }
  // Must come before RecordRun and Notify, which use the status and message it fills in.
  DescribeOutcome(settings, outcome);

  RecordRun(manager, request, settings, outcome, at);
  Notify(manager, manager.AppName() + (request.scheduled ? " Scheduled Backup Saved" : " Backup Saved"),
         outcome.message, false, "backup");

  TJson body = TJson::object();
  // Stays true for a "warning" as well; "status", "networkSaved" and "cloudSaved" tell which
  // copies are there.
  body["ok"] = true;
  body["fileName"] = outcome.file_name;
  body["localPath"] = outcome.device_path;
  body["networkPath"] = outcome.second_path;
  body["networkSaved"] = !outcome.second_path.empty();
  body["cloudSaved"] = outcome.cloud_saved;
  body["cloudError"] = outcome.cloud_error;
  body["packedFiles"] = archive.file_count;
  body["sizeBytes"] = bytes.size();
  body["status"] = outcome.status;
  body["message"] = outcome.message;
  // Base64 turns 3 bytes into 4 characters, so a 30 MB backup adds about 40 MB to the reply.
  if (request.include_data) body["dataBase64"] = EncodeBase64Bytes(bytes);
  return {200, std::move(body)};
}
