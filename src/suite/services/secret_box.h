// Provider keys and passkeys at rest: sealed with AES-256-GCM under a key that belongs to this user account
// alone (a file in the user's configuration folder, not in the program folder), so that a copied data
// folder or backup does not hand out the club's payment and messaging keys.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The start of every sealed value; text without it was written by hand and is taken as it stands.
inline constexpr std::string_view kSealedSecretPrefix = "zvp1:";
inline constexpr std::size_t kSecretKeySize = 32;

class TSecretBox {
 public:
  explicit TSecretBox(std::filesystem::path key_file);

  // "" stays ""; anything else becomes "zvp1:" + Base64(12-byte nonce, ciphertext, 16-byte tag) with a fresh
  // nonce. The key file is made on first use (32 random bytes, 0600, in a 0700 folder). Throws
  // std::runtime_error when the key cannot be read or made or has the wrong size, rather than let a secret
  // reach a file in clear; a key file of the wrong size is never replaced, since that would lose every
  // secret sealed with it.
  std::string Protect(std::string_view clear) const;
  // The clear text of a sealed value; text without the prefix unchanged. A sealed value that cannot be
  // opened (another user's key, a lost key, damage) gives "" and a line on standard error saying why, never
  // the value. Never makes a key.
  std::string Unprotect(std::string_view stored) const;

 private:
  std::filesystem::path key_file_;
};

// "secret.key" in the user's configuration folder; empty when the user has no home folder.
std::filesystem::path UserSecretKeyPath();
// TSecretBox over the user's key.
std::string ProtectSecret(std::string_view clear);
std::string UnprotectSecret(std::string_view stored);
