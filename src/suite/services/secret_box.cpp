/*
 * Seals short texts with AES-256-GCM under a key kept in a file, and opens them again. Protect
 * reads the key, creating it on first use, and returns a prefix followed by the Base64 of nonce,
 * ciphertext and tag; Unprotect undoes these steps in reverse. They fail differently: Protect
 * throws, while Unprotect logs the reason and returns an empty text. The key is read for each
 * value and held in a TKey for that call only; the one state shared between calls is the set of
 * reasons already logged.
 */
#include "suite/services/secret_box.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/private_file.h"
#include "platform/user_config_folder.h"
#include "suite/services/secure_random.h"

namespace {

// Both sizes are part of the stored format: changing either would make values sealed earlier
// impossible to open.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

// Wipes the key from memory when it goes out of scope.
class TKey {
 public:
  explicit TKey(std::string bytes) : bytes_(std::move(bytes)) {}
  // OPENSSL_cleanse is used because a plain memset on memory about to be freed may be optimised
  // away.
  ~TKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }
  // With copying deleted and no move declared, the bytes cannot spread to a second TKey that
  // outlives this one.
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;
  const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()); }
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// Frees the context on every way out, including the throw in Seal and the early return in Open.
struct TCipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

std::string Base64(std::string_view bytes) {
  // Four characters for every three bytes begun, plus one for the zero byte EVP_EncodeBlock writes
  // at the end. For 31 bytes that is 45, and the resize to the returned length leaves 44.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Standard padded Base64 only: anything else was not written by Protect.
std::optional<std::string> FromBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      // "=" may stand only in the last two places, and the test below lets nothing but another "="
      // follow it.
      if (i + 2 < text.size()) return std::nullopt;
      ++padding;
      continue;
    }
    if (padding > 0) return std::nullopt;
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                         c == '/';
    if (!allowed) return std::nullopt;
  }
  std::string bytes(text.size() / 4 * 3, '\0');
  const int length = EVP_DecodeBlock(Bytes(bytes), Bytes(text), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as decoded zero bytes. 44 characters ending in "==" give 33,
  // and taking off the two padding bytes restores the 31 that were encoded.
  bytes.resize(static_cast<std::size_t>(length) - padding);
  return bytes;
}

// EVP takes the key as a bare pointer and reads as many bytes as the cipher needs, so a truncated
// key file would make it read past the end. This check must come before Seal or Open.
void CheckKeySize(const TKey& key, const std::filesystem::path& key_file) {
  if (key.Size() != kSecretKeySize) {
    throw std::runtime_error("the key file " + key_file.string() + " holds " + std::to_string(key.Size()) +
                             " bytes instead of " + std::to_string(kSecretKeySize));
  }
}

// The same failure on every info request would bury everything else in the log, so each reason is told once.
void LogUnopenedSecret(const std::string& reason) {
  static std::mutex mutex;
  static std::set<std::string> told;
  const std::lock_guard<std::mutex> hold(mutex);
  // insert reports false for a reason already in the set. The text itself is the key, so two
  // secrets failing for the same reason give one line per run of the program.
  if (!told.insert(reason).second) return;
  std::cerr << "[suite] a stored secret could not be opened and reads as empty: " << reason << std::endl;
}

// The result is laid out as nonce, ciphertext, tag. GCM does not lengthen the text, so "abc" takes
// 12 + 3 + 16 = 31 bytes before Base64. A new nonce is drawn each time, because repeating one
// under the same key breaks GCM; sealing the same text twice therefore gives different results.
std::string Seal(const TKey& key, std::string_view clear) {
  const std::string nonce = SecureRandomBytes(kNonceSize);
  std::string sealed(nonce.size() + clear.size() + kTagSize, '\0');
  sealed.replace(0, nonce.size(), nonce);
  unsigned char* ciphertext = Bytes(sealed) + nonce.size();

  TCipherContext context(EVP_CIPHER_CTX_new());
  int length = 0;
  int final_length = 0;
  // The order matters: the cipher is chosen first, then the nonce length is set, and only then are
  // key and nonce given. The tag exists only after the final step. The first failure stops the
  // chain.
  const bool sealed_ok =
      context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
      EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.Data(), Bytes(nonce)) == 1 &&
      EVP_EncryptUpdate(context.get(), ciphertext, &length, Bytes(clear), static_cast<int>(clear.size())) == 1 &&
      EVP_EncryptFinal_ex(context.get(), ciphertext + length, &final_length) == 1 &&
      static_cast<std::size_t>(length + final_length) == clear.size() &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, ciphertext + clear.size()) == 1;
  if (!sealed_ok) throw std::runtime_error("a secret could not be sealed");
  return std::string(kSealedSecretPrefix) + Base64(sealed);
}

// Nothing when the tag does not match: another key, or a changed value.
std::optional<std::string> Open(const TKey& key, const std::string& sealed) {
  // Anything shorter than nonce and tag together would make the subtraction below wrap. Exactly 28
  // bytes is accepted as an empty text.
  if (sealed.size() < static_cast<std::size_t>(kNonceSize + kTagSize)) return std::nullopt;
  const std::size_t clear_size = sealed.size() - kNonceSize - kTagSize;
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
  const unsigned char* ciphertext = nonce + kNonceSize;
  // For the 31 bytes of "abc", clear_size is 3 and the tag starts at offset 15. It is copied
  // because the control call takes a non-const pointer.
  std::string tag = sealed.substr(kNonceSize + clear_size);
  std::string clear(clear_size, '\0');

  TCipherContext context(EVP_CIPHER_CTX_new());
  int length = 0;
  int final_length = 0;
  // The expected tag has to be set before the final step, which is where it is compared.
  const bool opened =
      context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
      EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.Data(), nonce) == 1 &&
      EVP_DecryptUpdate(context.get(), Bytes(clear), &length, ciphertext, static_cast<int>(clear_size)) == 1 &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, Bytes(tag)) == 1 &&
      EVP_DecryptFinal_ex(context.get(), Bytes(clear) + length, &final_length) == 1;
  if (!opened) {
    // Decryption writes its output before the tag has been checked, so unverified text is wiped
    // instead of being left in memory.
    OPENSSL_cleanse(clear.data(), clear.size());
    return std::nullopt;
  }
  return clear;
}

}  // namespace

TSecretBox::TSecretBox(std::filesystem::path key_file) : key_file_(std::move(key_file)) {}

std::string TSecretBox::Protect(std::string_view clear) const {
  // An empty text stays empty and unsealed, so clearing a secret needs no key file.
  if (clear.empty()) return "";
  if (key_file_.empty()) throw std::runtime_error("no folder for the secrets key: this user has no home folder");
  std::optional<std::string> stored_key = ReadPrivateFile(key_file_, kSecretKeySize * 4);
  if (!stored_key) {
    std::string fresh = SecureRandomBytes(kSecretKeySize);
    // The key used from here on is the one this call returns, not the local copy, which is wiped.
    stored_key = CreatePrivateFileOnce(key_file_, fresh, kSecretKeySize * 4);
    OPENSSL_cleanse(fresh.data(), fresh.size());
  }
  TKey key(std::move(*stored_key));
  // A key file of the wrong size is an error and is not replaced: a new key could not open what
  // was sealed before.
  CheckKeySize(key, key_file_);
  return Seal(key, clear);
}

std::string TSecretBox::Unprotect(std::string_view stored) const {
  // A value without the prefix was not sealed and is returned unchanged, so settings stored as
  // clear text still read correctly.
  if (!stored.starts_with(kSealedSecretPrefix)) return std::string(stored);
  const std::optional<std::string> sealed = FromBase64(stored.substr(kSealedSecretPrefix.size()));
  if (!sealed) {
    LogUnopenedSecret("the stored value is damaged");
    return "";
  }
  try {
    if (key_file_.empty()) throw std::runtime_error("this user has no home folder for the secrets key");
    std::optional<std::string> bytes = ReadPrivateFile(key_file_, kSecretKeySize * 4);
    // Unlike Protect, a missing key is not created here, since a fresh one could not open this
    // value.
    if (!bytes) throw std::runtime_error("the key file " + key_file_.string() + " does not exist");
    TKey key(std::move(*bytes));
    CheckKeySize(key, key_file_);
    std::optional<std::string> clear = Open(key, *sealed);
    if (!clear) throw std::runtime_error("it was sealed with another key or has been changed");
    return std::move(*clear);
  } catch (const std::exception& error) {
    LogUnopenedSecret(error.what());
    return "";
  }
}

std::filesystem::path UserSecretKeyPath() {
  const std::filesystem::path folder = UserConfigFolder();
  // An empty folder is passed on as an empty path, which both methods test for. Appending the name
  // would give a relative path and put the key in whatever the current directory is.
  return folder.empty() ? folder : folder / "secret.key";
}

std::string ProtectSecret(std::string_view clear) { return TSecretBox(UserSecretKeyPath()).Protect(clear); }

std::string UnprotectSecret(std::string_view stored) { return TSecretBox(UserSecretKeyPath()).Unprotect(stored); }
