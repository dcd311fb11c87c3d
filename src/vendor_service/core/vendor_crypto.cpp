/*
 * Turns bytes into hexadecimal digests and random text, makes and checks the stored form of a
 * passkey, and judges Base64 text by its shape. HashPasskey and VerifyPasskey both go through
 * Derive, so a stored text matches only while the two agree on scheme, salt decoding and hash
 * length. The iteration count and the salt travel inside the stored text, so new passkeys can use
 * another count without spoiling the old ones. No state is kept between calls.
 */
#include "vendor_service/core/vendor_crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "common/text.h"

namespace {

constexpr std::size_t kSaltBytes = 16;
// 32 bytes become 64 hexadecimal characters. With another size, hashes stored at the old length
// would stop matching, because the comparison looks at the length first.
constexpr std::size_t kHashBytes = 32;
constexpr const char* kHashScheme = "pbkdf2-sha256";

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

// Knows lower-case digits alone, which is what Hex writes; 'A' gives -1 and makes FromHex fail.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Use bytes only after a true result: an empty or odd-length text leaves the old content, and a
// bad digit leaves what was decoded before it. "7f" gives 7 * 16 + 15 = 127.
bool FromHex(std::string_view hex, std::vector<unsigned char>& bytes) {
  if (hex.empty() || hex.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]);
    const int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return true;
}

std::string Derive(std::string_view passkey, const std::vector<unsigned char>& salt, int iterations) {
  unsigned char out[kHashBytes];
  if (PKCS5_PBKDF2_HMAC(passkey.data(), static_cast<int>(passkey.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(kHashBytes), out) != 1) {
    throw std::runtime_error("deriving a passkey hash failed");
  }
  return Hex(out, kHashBytes);
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("computing a SHA-256 digest failed");
  }
  return Hex(digest, size);
}

std::string RandomHex(std::size_t byte_count) {
  std::vector<unsigned char> bytes(byte_count);
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the random source failed");
  }
  return Hex(bytes.data(), bytes.size());
}

std::string HashPasskey(std::string_view passkey, int iterations) {
  std::vector<unsigned char> salt;
  FromHex(RandomHex(kSaltBytes), salt);
  std::string stored = kHashScheme;
  stored += '$' + std::to_string(iterations) + '$' + Hex(salt.data(), salt.size()) + '$' +
            Derive(passkey, salt, iterations);
  return stored;
}

bool VerifyPasskey(std::string_view passkey, std::string_view stored) {
  // scheme $ iterations $ salt $ hash
  std::vector<std::string_view> parts;
  // Empty parts are kept, so a missing salt still counts as a part and is then refused by FromHex,
  // while an extra '$' makes five parts and fails the count.
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = stored.find('$', start);
    parts.push_back(stored.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (parts.size() != 4 || parts[0] != kHashScheme) return false;
  const std::optional<int> iterations = ParseDecimalInt(parts[1]);
  std::vector<unsigned char> salt;
  if (!iterations || *iterations < 1 || !FromHex(parts[2], salt)) return false;
  return ConstantTimeEquals(Derive(passkey, salt, *iterations), parts[3]);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::size_t DecodedBase64Size(std::string_view text) {
  // "TWE=" has four characters and one '=', so 4 / 4 * 3 - 1 = 2 bytes.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  return text.size() / 4 * 3 - padding;
}

bool IsStandardBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  // At most two closing '=' count as padding; an earlier one is outside the alphabet, so "TQ=="
  // passes and "T===" fails.
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const char c = text[i];
    const bool in_alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                             c == '/';
    if (!in_alphabet) return false;
  }
  return true;
}
