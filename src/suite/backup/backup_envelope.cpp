/*
 * Seals text into a password-protected envelope and opens it again. Sealing draws a salt and IV,
 * derives two keys from passphrase and salt, enciphers the buffer, then computes the MAC; opening
 * parses the fields, derives the same keys and checks the MAC before it deciphers. The copying
 * entry points hand over to the ones that work in their own buffer, and a refused opening leaves
 * through Refuse with that buffer emptied.
 */
#include "suite/backup/backup_envelope.h"

#include <optional>

#include "common/text.h"
#include "suite/backup/backup_cipher.h"
#include "suite/backup/backup_codec.h"
#include "suite/backup/backup_kdf.h"
#include "suite/backup/backup_random.h"

namespace {

// Each byte takes two hexadecimal digits, so the 16 salt bytes fill 32 characters.
constexpr std::size_t kSaltHexLength = kBackupSaltBytes * 2;
constexpr std::size_t kIvHexLength = kBackupIvBytes * 2;
constexpr std::size_t kMacHexLength = 64;

bool Refuse(const char* message, std::string& plaintext, std::string& error) {
  plaintext.clear();
  error = message;
  return false;
}

// The envelope's text, built in one buffer of its final size, the ciphertext's Base64 written straight into it.
std::string EnvelopeText(std::string_view salt, std::string_view iv, std::string_view mac, std::string_view cipher) {
  std::string envelope;
  // The MAC arrives already in hexadecimal and counts as it is, while salt and IV are still raw
  // bytes here. Each 1 is a "|"; the tag brings its own.
  envelope.reserve(kBackupEnvelopeTag.size() + kSaltHexLength + 1 + kIvHexLength + 1 + mac.size() + 1 +
                   Base64EncodedSize(cipher.size()));
  envelope.append(kBackupEnvelopeTag).append(BytesToHex(salt)).append("|").append(BytesToHex(iv)).append("|");
  envelope.append(mac).append("|");
  AppendBase64(cipher, envelope);
  return envelope;
}

}  // namespace

std::string EncryptBackupText(std::string_view plaintext, std::string_view passphrase) {
  return EncryptOwnedBackupText(std::string(plaintext), passphrase);
}

std::string EncryptOwnedBackupText(std::string plaintext, std::string_view passphrase) {
  const std::string salt = GenerateRandomBytes(kBackupSaltBytes);
  const std::string iv = GenerateRandomBytes(kBackupIvBytes);
  const TBackupKeys keys = DeriveBackupKeys(passphrase, salt);
  std::string cipher = std::move(plaintext);
  ApplyBackupKeystreamInPlace(keys.encryption_key, iv, cipher);
  // The MAC covers the ciphertext, so it has to follow the enciphering; this is what lets the
  // opening side check it before deciphering.
  const std::string mac = ComputeBackupMac(keys.mac_key, salt, iv, cipher);
  return EnvelopeText(salt, iv, mac, cipher);
}

bool DecryptBackupText(std::string_view envelope, std::string_view passphrase, std::string& plaintext,
                       std::string& error) {
  plaintext.assign(envelope);
  return DecryptBackupTextInPlace(plaintext, passphrase, error);
}

bool DecryptBackupTextInPlace(std::string& text, std::string_view passphrase, std::string& error) {
  error.clear();
  // The views below point into text, so text must stay unchanged until they have been used.
  const std::string_view trimmed = TrimmedView(text);
  if (!StartsWith(trimmed, kBackupEnvelopeTag)) return Refuse(kBackupNotValidMessage, text, error);

  constexpr auto kNone = std::string_view::npos;
  // The search starts behind the tag, which itself ends in "|". A missing separator is carried
  // along as kNone, because kNone + 1 would wrap to 0 and search from the start again.
  const std::size_t first = trimmed.find('|', kBackupEnvelopeTag.size());
  const std::size_t second = first == kNone ? kNone : trimmed.find('|', first + 1);
  const std::size_t third = second == kNone ? kNone : trimmed.find('|', second + 1);
  if (third == kNone) return Refuse(kBackupIncompleteMessage, text, error);

  const std::string_view salt_hex =
      trimmed.substr(kBackupEnvelopeTag.size(), first - kBackupEnvelopeTag.size());
  const std::string_view iv_hex = trimmed.substr(first + 1, second - first - 1);
  const std::string mac_hex(trimmed.substr(second + 1, third - second - 1));
  const std::string_view cipher_text = trimmed.substr(third + 1);
  if (salt_hex.size() != kSaltHexLength || iv_hex.size() != kIvHexLength || mac_hex.size() != kMacHexLength) {
    return Refuse(kBackupDamagedMessage, text, error);
  }
  std::string salt;
  std::string iv;
  if (!HexToBytes(salt_hex, salt) || !HexToBytes(iv_hex, iv)) return Refuse(kBackupDamagedMessage, text, error);
  // The ciphertext is decoded over the text's own start (the fields read above are copied out first), so a
  // large backup is not held once as text and again as bytes.
  const std::optional<std::size_t> cipher_length = DecodeBase64Over(cipher_text, text.data());
  if (!cipher_length) return Refuse(kBackupDamagedMessage, text, error);
  // Base64 turns four characters into three bytes, so the end of the old envelope still lies
  // behind the decoded bytes and must be cut off before the MAC is computed.
  text.resize(*cipher_length);

  const TBackupKeys keys = DeriveBackupKeys(passphrase, salt);
  if (!BackupMacEquals(mac_hex, ComputeBackupMac(keys.mac_key, salt, iv, text))) {
    return Refuse(kBackupWrongPasswordMessage, text, error);
  }
  // The same keystream call that enciphered the text restores it, given the same key and IV.
  ApplyBackupKeystreamInPlace(keys.encryption_key, iv, text);
  return true;
}
