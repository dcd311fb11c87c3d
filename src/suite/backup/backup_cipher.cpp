#include "suite/backup/backup_cipher.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "common/text.h"
#include "suite/backup/backup_codec.h"

namespace {

constexpr std::size_t kMacHexLength = 64;
constexpr const char* kNoSha256 = "SHA-256 is not available from the cryptographic library";

struct TDigestFree {
  void operator()(EVP_MD* digest) const { EVP_MD_free(digest); }
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

struct TMacFree {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
  void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

}  // namespace

void ApplyBackupKeystreamInPlace(std::string_view key, std::string_view iv, std::span<char> data) {
  if (data.empty()) return;
  // The digest is fetched and its context made once: OpenSSL 3 looks the algorithm up again on every one-shot
  // call, which cost more than the hashing itself. Resetting the context and hashing key ‖ iv ‖ counter whole
  // measured faster than copying a context that already holds key ‖ iv: the 56 bytes are hashed in the same
  // two compressions either way, and a copy allocates.
  std::unique_ptr<EVP_MD, TDigestFree> sha256(EVP_MD_fetch(nullptr, "SHA256", nullptr));
  std::unique_ptr<EVP_MD_CTX, TDigestFree> context(EVP_MD_CTX_new());
  if (sha256 == nullptr || context == nullptr) throw std::runtime_error(kNoSha256);
  // key ‖ iv ‖ counter; only the counter's 8 bytes change from block to block.
  std::string block_input = std::string(key).append(iv).append(8, '\0');
  auto* const counter = reinterpret_cast<unsigned char*>(block_input.data()) + key.size() + iv.size();
  unsigned char stream[SHA256_DIGEST_LENGTH];
  std::uint64_t block = 0;
  for (std::size_t at = 0; at < data.size(); at += SHA256_DIGEST_LENGTH, ++block) {
    for (int i = 0; i < 8; ++i) counter[i] = static_cast<unsigned char>(block >> (56 - 8 * i));
    if (EVP_DigestInit_ex(context.get(), sha256.get(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), block_input.data(), block_input.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), stream, nullptr) != 1) {
      throw std::runtime_error(kNoSha256);
    }
    const std::size_t end = std::min(data.size(), at + SHA256_DIGEST_LENGTH);
    for (std::size_t j = at; j < end; ++j) data[j] = static_cast<char>(data[j] ^ stream[j - at]);
  }
}

std::string ApplyBackupKeystream(std::string_view key, std::string_view iv, std::string_view data) {
  std::string out(data);
  ApplyBackupKeystreamInPlace(key, iv, out);
  return out;
}

std::string ComputeBackupMac(std::string_view mac_key, std::string_view salt, std::string_view iv,
                             std::string_view ciphertext) {
  // Fed in parts, so that a large ciphertext is not copied once more just to be authenticated.
  std::unique_ptr<EVP_MAC, TMacFree> hmac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
  std::unique_ptr<EVP_MAC_CTX, TMacFree> context(hmac ? EVP_MAC_CTX_new(hmac.get()) : nullptr);
  char digest_name[] = "SHA256";
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
                               OSSL_PARAM_construct_end()};
  bool ok = context != nullptr &&
            EVP_MAC_init(context.get(), reinterpret_cast<const unsigned char*>(mac_key.data()), mac_key.size(),
                         params) == 1;
  for (const std::string_view part : {kBackupEnvelopeTag, salt, iv, ciphertext}) {
    ok = ok && EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(part.data()), part.size()) == 1;
  }
  unsigned char mac[SHA256_DIGEST_LENGTH];
  std::size_t length = 0;
  ok = ok && EVP_MAC_final(context.get(), mac, &length, sizeof mac) == 1 && length == sizeof mac;
  if (!ok) throw std::runtime_error("HMAC-SHA-256 is not available from the cryptographic library");
  return BytesToHex(std::string_view(reinterpret_cast<const char*>(mac), sizeof mac));
}

bool BackupMacEquals(std::string_view a, std::string_view b) {
  const std::string left = AsciiLower(Trim(a));
  const std::string right = AsciiLower(Trim(b));
  if (left.size() != kMacHexLength || right.size() != kMacHexLength) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < kMacHexLength; ++i) {
    difference |= static_cast<unsigned char>(left[i] ^ right[i]);
  }
  return difference == 0;
}
