// The envelope's cipher and authentication code: a keystream of SHA-256 blocks XORed over the data, and an
// HMAC-SHA-256 over the kind tag, salt, IV and ciphertext, so that any change to them is caught.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t kBackupIvBytes = 16;
// The envelope's kind tag, first separator included; it opens every backup file and its MAC input.
inline constexpr std::string_view kBackupEnvelopeTag = "ZVRBKP1|";

// data XOR the keystream whose block c is SHA-256(key ‖ iv ‖ c as 8 bytes big-endian); encrypts and
// decrypts alike. key must be 32 bytes and iv kBackupIvBytes.
std::string ApplyBackupKeystream(std::string_view key, std::string_view iv, std::string_view data);
// The same over the bytes where they lie, for an archive too large to be held twice.
void ApplyBackupKeystreamInPlace(std::string_view key, std::string_view iv, std::span<char> data);
// HMAC-SHA-256 with mac_key over tag ‖ salt ‖ iv ‖ ciphertext, as 64 lower-case hexadecimal digits.
std::string ComputeBackupMac(std::string_view mac_key, std::string_view salt, std::string_view iv,
                             std::string_view ciphertext);
// Both texts trimmed and folded to lower case must be 64 characters and the same; every character is
// compared whatever the earlier ones gave, so the time taken tells nothing about where they differ.
bool BackupMacEquals(std::string_view a, std::string_view b);
