/*
 * Carries the backup screen's status, restore and delete requests to the remote vault. Each call
 * takes its identity and password from VaultAccessFor, posts to one vault address, and answers 503
 * when the vault was not reached. Status and delete hand the vault's JSON back through
 * PassedThrough; a restore unpacks the downloaded copy and gives it to RestoreBackupHere, whose
 * reply becomes the answer.
 */
#include "suite/backup/cloud_vault_calls.h"

#include <iostream>

#include "common/text.h"
#include "suite/backup/backup_config.h"
#include "suite/backup/backup_restore_here.h"
#include "suite/backup/cloud_vault_endpoint.h"
#include "suite/backup/cloud_vault_identity.h"
#include "suite/services/json_fields.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

// The plain dump throws on invalid UTF-8, so messages should stay fixed texts like those passed
// here.
TVaultRouteReply Refusal(int status, const std::string& message) {
  TJson body = TJson::object();
  body["ok"] = false;
  body["error"] = message;
  return {status, body.dump()};
}

// The vault's answer as it came, status included. An answer that is not a JSON object (a proxy's or captive
// portal's page) would leave the screen unable to show anything, so it becomes a readable refusal instead.
TVaultRouteReply PassedThrough(const TVaultAnswer& answer, const char* call) {
  if (!VaultReplyObject(answer)) {
    std::cerr << "zevaro-fit: remote vault " << call << ": HTTP " << answer.status
              << " answer is not a JSON object (" << answer.text.size() << " bytes)" << std::endl;
    return Refusal(502, "Could not read the Remote Cloud reply.");
  }
  return {answer.status, answer.text};
}

// A missing, non-string or blank id comes back empty, which the callers refuse before contacting
// the vault.
std::string BackupIdOf(const TJson& request) {
  const TJson* value = FindMember(request, "backupId");
  return value != nullptr && value->is_string() ? Trim(value->get<std::string>()) : std::string();
}

}  // namespace

TVaultRouteReply CloudBackupStatus(TZevaroManager& manager, const TJson& request) {
  const TVaultAccess access = VaultAccessFor(manager, request);
  const TVaultAnswer answer = PostToVault(manager, "/cloud-backup/status",
                                          VaultIdentityBody(access, IsUsableBackupPassphrase(access.password)));
  if (!answer.reached) {
    return Refusal(503, "Could not connect to Remote Cloud right now. Check your internet connection.");
  }
  return PassedThrough(answer, "status");
}

TVaultRouteReply RestoreCloudBackup(TZevaroManager& manager, const TJson& request) {
  const std::string id = BackupIdOf(request);
  const TVaultAccess access = VaultAccessFor(manager, request);
  if (id.empty()) return Refusal(422, "Select a Remote Cloud backup to restore.");
  // Checked before the download, so a password too short to be usable costs no transfer.
  if (!IsUsableBackupPassphrase(access.password)) {
    return Refusal(422, "Enter your Backup Password (at least 4 characters) to unlock and restore this cloud backup.");
  }

  TJson body = VaultIdentityBody(access, true);
  body["as_json"] = true;
  // The id is only ever a path segment: encoded, a "/" or ".." in it cannot reach another vault address.
  TVaultAnswer answer = PostToVault(manager, "/cloud-backup/download/" + UrlEncode(id), body);
  if (!answer.reached) {
    return Refusal(503, "Could not download backup from Remote Cloud. Check your internet connection.");
  }
  // An error answer from the vault keeps its own status and text as long as it is a JSON object;
  // only a 2xx answer is read as a backup.
  if (answer.status < 200 || answer.status > 299) return PassedThrough(answer, "download");

  std::optional<TJson> reply = VaultReplyObject(answer);
  // Assigning a new string releases the buffer, which clear() need not do; the Base64 text can be
  // as large as the whole backup.
  answer.text = std::string();  // the copy now lives in the parsed reply only
  if (!reply) return Refusal(502, "Could not read Remote Cloud backup.");
  TJson restore = TJson::object();
  restore["dataBase64"] = Trim(TextMember(*reply, "backup_base64"));
  // Frees the parsed reply before the restore starts, since the backup text has already been taken
  // into the restore request.
  reply.reset();
  if (restore["dataBase64"].get_ref<const std::string&>().empty()) {
    return Refusal(404, "Remote Cloud backup copy was empty.");
  }
  // Passes on the password chosen for the vault call, so the restore unlocks the file with that
  // one before any stored fallback.
  restore["passphrase"] = access.password;
  const TBackupReply restored = RestoreBackupHere(manager, restore);
  return {restored.status, restored.body.dump(-1, ' ', false, TJson::error_handler_t::replace)};
}

// Unlike a restore, this goes ahead without a usable password; the identity body is only told
// whether there is one.
TVaultRouteReply DeleteCloudBackup(TZevaroManager& manager, const TJson& request) {
  const std::string id = BackupIdOf(request);
  const TVaultAccess access = VaultAccessFor(manager, request);
  if (id.empty()) return Refusal(422, "Missing backup ID.");
  const TVaultAnswer answer =
      PostToVault(manager, "/cloud-backup/delete/" + UrlEncode(id),
                  VaultIdentityBody(access, IsUsableBackupPassphrase(access.password)));
  if (!answer.reached) return Refusal(503, "Could not connect to Remote Cloud right now.");
  return PassedThrough(answer, "delete");
}
