/*
 * Packs a backup file into one JSON upload and reduces the vault's answer to saved or a note for
 * the user. The identity and proof come from VaultAccessOf, the sending and parsing from the
 * endpoint functions. Failures are returned as notes, with separate wording for a vault that was
 * not reached.
 */
#include "suite/backup/cloud_vault_upload.h"

#include "common/text.h"
#include "platform/environment.h"
#include "suite/backup/backup_codec.h"
#include "suite/backup/cloud_vault_endpoint.h"
#include "suite/backup/cloud_vault_identity.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

std::string VaultDeviceName() {
  for (const char* variable : {"COMPUTERNAME", "HOSTNAME"}) {
    const std::string name = Trim(EnvironmentValue(variable).value_or(""));
    if (!name.empty()) return name;
  }
  return "Linux PC";
}

TVaultUploadResult UploadCloudBackup(const TZevaroManager& manager, const std::string& file_name,
                                     const std::string& email, const std::string& password,
                                     const std::string& file_bytes) {
  const TVaultAccess access = VaultAccessOf(manager, email, password);
  TJson body = TJson::object();
  body["email"] = email;
  body["machine_id"] = access.machine_id;
  body["vault_proof"] = access.proof;
  body["filename"] = file_name;
  body["device_name"] = VaultDeviceName();
  body["app_version"] = TZevaroManager::SuiteVersion;
  body["backup_base64"] = EncodeBase64Bytes(file_bytes);

  const TVaultAnswer answer = PostToVault(manager, "/cloud-backup/upload", body);
  // Base64 makes 4 characters of every 3 bytes, so a 30 MB file holds 40 MB here until this
  // assignment frees it.
  body = TJson();  // the Base64 copy of the file is not needed any longer
  if (!answer.reached) return {false, kVaultUploadUnreachable};

  const std::optional<TJson> reply = VaultReplyObject(answer);
  // A 2xx status alone is not enough: without a true "ok" in a JSON object the copy counts as not
  // saved.
  if (reply && answer.status >= 200 && answer.status <= 299 && FlagMember(*reply, "ok", false)) return {true, ""};
  std::string note = reply ? Trim(TextMember(*reply, "error")) : std::string();
  // A 503 whose text is not a JSON object ends as "(code 503)".
  if (note.empty()) note = "Remote Cloud upload did not complete (code " + std::to_string(answer.status) + ").";
  return {false, note};
}
