/*
 * Turns an account e-mail and backup password into the values a vault request carries.
 * VaultAccessFor fills each from the request or the stored settings and hands both to
 * VaultAccessOf, which normalises them and derives key and proof. VaultIdentityBody then copies
 * out what is sent, leaving the password behind.
 */
#include "suite/backup/cloud_vault_identity.h"

#include <mutex>

#include "common/text.h"
#include "suite/backup/backup_config.h"
#include "suite/services/json_fields.h"
#include "suite/services/sha256_hex.h"
#include "suite/services/zevaro_manager.h"

namespace {

// A value of another JSON type counts as not given, as on every other backup route.
std::string GivenText(const TJson& request, const char* key) {
  const TJson* value = FindMember(request, key);
  return value != nullptr && value->is_string() ? Trim(value->get<std::string>()) : std::string();
}

}  // namespace

std::string CloudVaultProof(const TZevaroManager& manager, const std::string& vault_key, const std::string& password) {
  // Slug "gym", key " Club@X " and password " Pw1 " hash "zevaro-vault-proof|gym|club@x|Pw1": the
  // password keeps its capitals.
  return Sha256Hex(std::string(kVaultProofLabel) + manager.AppSlug() + "|" + AsciiLower(Trim(vault_key)) + "|" +
                   Trim(password));
}

TVaultAccess VaultAccessOf(const TZevaroManager& manager, const std::string& email, const std::string& password) {
  TVaultAccess access;
  access.email = AsciiLower(Trim(email));
  access.machine_id = manager.MachineId();
  // Tested after trimming, so an e-mail of blanks alone also falls back to the machine identity.
  access.vault_key = access.email.empty() ? access.machine_id : access.email;
  access.password = Trim(password);
  access.proof = CloudVaultProof(manager, access.vault_key, access.password);
  return access;
}

TVaultAccess VaultAccessFor(TZevaroManager& manager, const TJson& request) {
  std::string email = GivenText(request, "cloudEmail");
  std::string password = GivenText(request, "passphrase");
  if (email.empty() || password.empty()) {
    // Both stored values come from one load under one lock, and each fills only its own gap: a
    // given e-mail can go with the stored password.
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    const TJson config = LoadBackupConfig(manager);
    if (email.empty()) email = Trim(TextMember(config, "cloudEmail"));
    if (password.empty()) password = StoredPassphrase(config);
  }
  return VaultAccessOf(manager, email, password);
}

TJson VaultIdentityBody(const TVaultAccess& access, bool with_proof) {
  TJson body = TJson::object();
  body["email"] = access.email;
  body["machine_id"] = access.machine_id;
  if (with_proof) body["vault_proof"] = access.proof;
  return body;
}
