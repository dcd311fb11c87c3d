#include "suite/backup/backup_envelope.h"

#include "common/text.h"
#include "suite/backup/backup_cipher.h"
#include "suite/backup/backup_codec.h"
#include "suite/backup/backup_kdf.h"
#include "suite/backup/backup_random.h"

namespace {

constexpr std::size_t kSaltHexLength = kBackupSaltBytes * 2;
constexpr std::size_t kIvHexLength = kBackupIvBytes * 2;
constexpr std::size_t kMacHexLength = 64;

bool Refuse(const char* message, std::string& plaintext, std::string& error) {
  plaintext.clear();
  error = message;
  return false;
}

}  // namespace

std::string EncryptBackupText(std::string_view plaintext, std::string_view passphrase) {
  const std::string salt = GenerateRandomBytes(kBackupSaltBytes);
  const std::string iv = GenerateRandomBytes(kBackupIvBytes);
  const TBackupKeys keys = DeriveBackupKeys(passphrase, salt);
  const std::string cipher = ApplyBackupKeystream(keys.encryption_key, iv, plaintext);
  const std::string mac = ComputeBackupMac(keys.mac_key, salt, iv, cipher);
  return std::string(kBackupEnvelopeTag) + BytesToHex(salt) + "|" + BytesToHex(iv) + "|" + mac + "|" +
         EncodeBase64Bytes(cipher);
}

bool DecryptBackupText(std::string_view envelope, std::string_view passphrase, std::string& plaintext,
                       std::string& error) {
  error.clear();
  const std::string_view text = TrimmedView(envelope);
  if (!StartsWith(text, kBackupEnvelopeTag)) return Refuse(kBackupNotValidMessage, plaintext, error);

  constexpr auto kNone = std::string_view::npos;
  const std::size_t first = text.find('|', kBackupEnvelopeTag.size());
  const std::size_t second = first == kNone ? kNone : text.find('|', first + 1);
  const std::size_t third = second == kNone ? kNone : text.find('|', second + 1);
  if (third == kNone) return Refuse(kBackupIncompleteMessage, plaintext, error);

  const std::string_view salt_hex = text.substr(kBackupEnvelopeTag.size(), first - kBackupEnvelopeTag.size());
  const std::string_view iv_hex = text.substr(first + 1, second - first - 1);
  const std::string_view mac_hex = text.substr(second + 1, third - second - 1);
  const std::string_view cipher_text = text.substr(third + 1);
  if (salt_hex.size() != kSaltHexLength || iv_hex.size() != kIvHexLength || mac_hex.size() != kMacHexLength) {
    return Refuse(kBackupDamagedMessage, plaintext, error);
  }
  std::string salt;
  std::string iv;
  std::string cipher;
  if (!HexToBytes(salt_hex, salt) || !HexToBytes(iv_hex, iv) || !DecodeBase64Text(cipher_text, cipher)) {
    return Refuse(kBackupDamagedMessage, plaintext, error);
  }

  const TBackupKeys keys = DeriveBackupKeys(passphrase, salt);
  if (!BackupMacEquals(mac_hex, ComputeBackupMac(keys.mac_key, salt, iv, cipher))) {
    return Refuse(kBackupWrongPasswordMessage, plaintext, error);
  }
  plaintext = ApplyBackupKeystream(keys.encryption_key, iv, cipher);
  return true;
}
