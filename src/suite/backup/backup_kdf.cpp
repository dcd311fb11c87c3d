/*
 * Stretches a passphrase and salt into an encryption key through a chain of hashes, then derives
 * the MAC key from that key with one more hash.
 */
#include "suite/backup/backup_kdf.h"

#include <openssl/sha.h>

#include <cstring>

namespace {

std::string Sha256(std::string_view bytes) {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
         reinterpret_cast<unsigned char*>(digest.data()));
  return digest;
}

}  // namespace

TBackupKeys DeriveBackupKeys(std::string_view passphrase, std::string_view salt) {
  // One buffer for every round: the previous digest in front, the passphrase and salt after it.
  std::string input = Sha256(std::string(kEncryptionKeyLabel).append(passphrase).append(salt));
  input.append(passphrase).append(salt);
  // Taken after the last append, since growing the string may move its buffer. The rounds then
  // overwrite only the first 32 bytes and leave the length alone.
  auto* const front = reinterpret_cast<unsigned char*>(input.data());
  unsigned char digest[SHA256_DIGEST_LENGTH];
  for (int round = 0; round < kBackupKeyStretchRounds; ++round) {
    SHA256(front, input.size(), digest);
    std::memcpy(front, digest, sizeof digest);
  }
  TBackupKeys keys;
  keys.encryption_key = input.substr(0, SHA256_DIGEST_LENGTH);
  keys.mac_key = Sha256(std::string(kMacKeyLabel).append(keys.encryption_key).append(salt));
  return keys;
}
