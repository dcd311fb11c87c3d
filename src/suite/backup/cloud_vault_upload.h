// Sending a finished backup file to the remote vault, as one more copy beside the device one.
#pragma once

#include <string>

class TZevaroManager;

// Said instead of the vendor's answer when the vault could not be reached at all.
inline constexpr const char* kVaultUploadUnreachable =
    "Could not connect to Remote Cloud right now. Your backup is still saved safely on this device.";

// The name this PC gives itself in the vault's list: COMPUTERNAME, else HOSTNAME (each trimmed), else
// "Linux PC".
std::string VaultDeviceName();

struct TVaultUploadResult {
  bool saved = false;
  std::string note;  // why not, when not saved (may be empty when the vendor gave no reason)
};

// The bytes are the encrypted backup file as written to disk, so the vault never holds the club's data in
// clear. email may be blank (the machine identity then keys the vault).
TVaultUploadResult UploadCloudBackup(const TZevaroManager& manager, const std::string& file_name,
                                     const std::string& email, const std::string& password,
                                     const std::string& file_bytes);
