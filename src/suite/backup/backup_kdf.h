// Turning a backup password and a salt into the envelope's two keys. The long hash chain makes each guess
// of a password cost thousands of SHA-256 computations.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kBackupSaltBytes = 16;
inline constexpr std::size_t kBackupKeyBytes = 32;
inline constexpr int kBackupKeyStretchRounds = 4096;

// The first inputs of the two key hashes: 11 ASCII bytes each, ending in "|". Every build that is to read
// another's backup files must use the same two.
inline constexpr std::string_view kEncryptionKeyLabel = "ZVRBKP-ENC|";
inline constexpr std::string_view kMacKeyLabel = "ZVRBKP-MAC|";

struct TBackupKeys {
  std::string encryption_key;  // 32 bytes
  std::string mac_key;         // 32 bytes
};

// encryption key = SHA-256 chained 4096 times over (previous ‖ passphrase ‖ salt), starting from
// (label ‖ passphrase ‖ salt); MAC key = SHA-256(MAC label ‖ encryption key ‖ salt). The passphrase is
// taken as its UTF-8 bytes; an empty one adds nothing.
TBackupKeys DeriveBackupKeys(std::string_view passphrase, std::string_view salt);
