// Who the remote vault knows a club by: its account e-mail (or, without one, this PC's machine identity)
// together with a proof derived from the backup password, so that only the same password lists, fetches or
// deletes the vault's copies. The password itself never leaves this PC.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"

class TZevaroManager;

// Agreed with the vendor service; it must stay 19 characters ending in "|".
inline constexpr const char* kVaultProofLabel = "zevaro-vault-proof|";

// SHA-256 (64 lower-case hex digits) of label + slug + "|" + the key trimmed and lower-cased + "|" + the
// password trimmed, so the same club typed with other capitals or blanks reaches the same copies.
std::string CloudVaultProof(const TZevaroManager& manager, const std::string& vault_key, const std::string& password);

struct TVaultAccess {
  std::string email;      // trimmed, lower case; empty when no account e-mail is given or stored
  std::string machine_id;
  std::string vault_key;  // the e-mail, else the machine identity
  std::string password;   // trimmed
  std::string proof;
};

// From an e-mail and password as the caller has them (either may be blank).
TVaultAccess VaultAccessOf(const TZevaroManager& manager, const std::string& email, const std::string& password);
// From a route's "cloudEmail" and "passphrase"; a blank one takes the stored value, read under the manager's
// lock, which is released before this returns.
TVaultAccess VaultAccessFor(TZevaroManager& manager, const TJson& request);

// {"email","machine_id"[,"vault_proof"]}, the start of every vault request body.
TJson VaultIdentityBody(const TVaultAccess& access, bool with_proof);
