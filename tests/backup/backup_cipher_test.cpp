// The keys, keystream and MAC against references computed here straight from libcrypto, so that a fault in
// the chaining, the counter's byte order or the MAC's input order shows.
#include "suite/backup/backup_cipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <string>

#include "suite/backup/backup_codec.h"
#include "suite/backup/backup_kdf.h"

namespace {

// Returns the 32 raw bytes, not hexadecimal, because the digests are fed into further hashes. It
// checks with EXPECT since a fatal ASSERT cannot be used in a function that returns a value.
std::string Sha256(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr), 1);
  return std::string(reinterpret_cast<const char*>(digest), length);
}

// Consecutive byte values from first on, so a shifted or reversed input changes the result.
std::string Bytes(int first, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(first + i));
  return bytes;
}

// Key, IV and salt start at different values, so swapping two of them in a hash input changes the
// digest.
const std::string kKey = Bytes(0x10, 32);
const std::string kIv = Bytes(0xA0, 16);
const std::string kSalt = Bytes(0x01, 16);

TEST(BackupCipherTest, KeysFollowTheLabelledHashChain) {
  for (const std::string passphrase : {"", "club-password", "pässwörd"}) {
    // One hash with the label, then 4096 more without it, 4097 in all. Each round takes in the
    // passphrase and salt again after the raw digest before it.
    std::string h = Sha256(std::string(kEncryptionKeyLabel) + passphrase + kSalt);
    for (int round = 0; round < 4096; ++round) h = Sha256(h + passphrase + kSalt);
    const TBackupKeys keys = DeriveBackupKeys(passphrase, kSalt);
    EXPECT_EQ(keys.encryption_key, h) << passphrase;
    // The MAC key comes from the finished encryption key, so it costs the same chain of hashes to
    // reach.
    EXPECT_EQ(keys.mac_key, Sha256(std::string(kMacKeyLabel) + h + kSalt)) << passphrase;
  }
  EXPECT_EQ(kEncryptionKeyLabel.size(), 11u);
  EXPECT_EQ(kMacKeyLabel.size(), 11u);
  EXPECT_NE(kEncryptionKeyLabel, kMacKeyLabel);
  // The same passphrase under another salt must give another key.
  EXPECT_NE(DeriveBackupKeys("a", kSalt).encryption_key, DeriveBackupKeys("a", Bytes(0x02, 16)).encryption_key);
}

TEST(BackupCipherTest, KeystreamIsSha256OfKeyIvAndBigEndianCounter) {
  // Three blocks, the last one partial.
  const std::string data = Bytes(0x30, 70);
  std::string expected = data;
  // 70 bytes take blocks of 32, 32 and 6, and the last uses just the start of its hash.
  for (std::size_t block = 0; block * 32 < data.size(); ++block) {
    std::string counter(8, '\0');
    // The counter starts at 0 and its lowest byte is the last of eight. Setting that one byte is
    // enough for fewer than 256 blocks.
    counter[7] = static_cast<char>(block);
    const std::string stream = Sha256(kKey + kIv + counter);
    for (std::size_t j = block * 32; j < std::min(data.size(), block * 32 + 32); ++j) {
      expected[j] ^= stream[j - block * 32];
    }
  }
  const std::string cipher = ApplyBackupKeystream(kKey, kIv, data);
  EXPECT_EQ(cipher, expected);
  // The stream is combined by XOR, so applying it a second time restores the data.
  EXPECT_EQ(ApplyBackupKeystream(kKey, kIv, cipher), data);
  EXPECT_EQ(ApplyBackupKeystream(kKey, kIv, ""), "");
}

TEST(BackupCipherTest, MacIsHmacSha256OverTagSaltIvAndCiphertext) {
  const std::string mac_key = Bytes(0x50, 32);
  for (const std::string& cipher : {std::string(), Bytes(0x00, 1), Bytes(0x40, 100)}) {
    // The tag brings its own bar, but salt, IV and ciphertext follow as raw bytes with nothing
    // between them.
    const std::string input = "ZVRBKP1|" + kSalt + kIv + cipher;
    unsigned char mac[SHA256_DIGEST_LENGTH];
    unsigned int length = 0;
    HMAC(EVP_sha256(), mac_key.data(), static_cast<int>(mac_key.size()),
         reinterpret_cast<const unsigned char*>(input.data()), input.size(), mac, &length);
    EXPECT_EQ(ComputeBackupMac(mac_key, kSalt, kIv, cipher),
              BytesToHex(std::string(reinterpret_cast<const char*>(mac), length)));
  }
}

struct TMacCase {
  std::string a;
  std::string b;
  bool equal;
};

TEST(BackupCipherTest, MacComparisonFoldsCaseAndBlanksButNothingElse) {
  const std::string mac(64, 'a');
  std::string last_differs = mac;
  // The difference is in the last character, so a comparison that stops early would miss it.
  last_differs[63] = 'b';
  const TMacCase cases[] = {
      {mac, mac, true},
      {mac, std::string(64, 'A'), true},
      {" " + mac + "\r\n", mac, true},
      {mac, last_differs, false},
      {mac.substr(1), mac.substr(1), false},  // 63 characters are no MAC
      {mac + "a", mac + "a", false},
      {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(BackupMacEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

}  // namespace
