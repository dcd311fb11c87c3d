/*
 * Builds and checks the stored PIN texts. Both directions feed the same text (prefix, app slug,
 * user id, PIN) through Derive; making a hash draws a new salt, while checking takes salt and
 * count from the parsed stored text. The derivation observer is the one piece of shared mutable
 * state here and has its own mutex.
 */
#include "suite/gateway/pin_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <charconv>
#include <mutex>
#include <stdexcept>

#include "suite/services/secure_random.h"
#include "suite/services/sha256_hex.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
// Part of the hashed text, so that the same PIN hashes differently in other products and for other users.
constexpr std::string_view kPinPrefix = "ZVRSTAFFPIN|";
static_assert(kPinPrefix.size() == 12);
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Bounds for a stored count, so a damaged file cannot stall sign-in or accept a trivially cheap hash.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

// For app slug "app", user "usr-1" and PIN "1234" this gives "ZVRSTAFFPIN|app|usr-1|1234". A
// change of slug or user id, letter case included, makes existing hashes stop matching.
std::string HashedText(const TZevaroManager& manager, std::string_view user_id, const std::string& pin) {
  return std::string(kPinPrefix) + manager.AppSlug() + "|" + Trim(user_id) + "|" + pin;
}

std::mutex observer_mutex;
std::function<void()> derivation_observer;

void NotifyDerivationObserver() {
  // Copied under the mutex and called after it is released, so an observer that blocks does not
  // hold up other threads' derivations or SetPinDerivationObserver.
  std::function<void()> observer;
  {
    std::lock_guard<std::mutex> guard(observer_mutex);
    observer = derivation_observer;
  }
  if (observer) observer();
}

std::string Derive(const std::string& secret, const std::string& salt, int iterations) {
  NotifyDerivationObserver();
  std::string derived(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), static_cast<int>(derived.size()),
                        reinterpret_cast<unsigned char*>(derived.data())) != 1) {
    throw std::runtime_error("PIN hashing failed");
  }
  return derived;
}

struct TStoredPinHash {
  int iterations = 0;
  std::string salt;
  std::string hash;
};

bool ParseStored(std::string_view text, TStoredPinHash& parsed) {
  // Cuts the text at the next "$" and reports whether there was one. After three cuts the rest of
  // the text is the hash.
  auto next_part = [&text](std::string_view& part) {
    const std::size_t dollar = text.find('$');
    part = text.substr(0, dollar);
    text = dollar == std::string_view::npos ? std::string_view() : text.substr(dollar + 1);
    return dollar != std::string_view::npos;
  };
  std::string_view scheme, iterations, salt;
  if (!next_part(scheme) || scheme != kScheme || !next_part(iterations) || !next_part(salt)) return false;
  const auto [end, error] = std::from_chars(iterations.data(), iterations.data() + iterations.size(), parsed.iterations);
  // The whole field must be a number: "600000x" stops before the end, and a value too big for int
  // sets error.
  if (error != std::errc() || end != iterations.data() + iterations.size()) return false;
  if (parsed.iterations < kMinIterations || parsed.iterations > kMaxIterations) return false;
  // The exact hash length matters: StaffPinMatches compares kHashBytes bytes without checking the
  // size again.
  return BytesFromHex(salt, parsed.salt) && !parsed.salt.empty() && BytesFromHex(text, parsed.hash) &&
         parsed.hash.size() == kHashBytes;
}

}  // namespace

std::string StaffPinHash(const TZevaroManager& manager, std::string_view user_id, std::string_view pin) {
  const std::string trimmed_pin = Trim(pin);
  if (trimmed_pin.empty()) return "";
  const std::string salt = SecureRandomBytes(kSaltBytes);
  const std::string hash = Derive(HashedText(manager, user_id, trimmed_pin), salt, kStaffPinIterations);
  return std::string(kScheme) + "$" + std::to_string(kStaffPinIterations) + "$" + HexText(salt) + "$" + HexText(hash);
}

bool StaffPinMatches(const TZevaroManager& manager, std::string_view user_id, std::string_view pin,
                     std::string_view stored_hash) {
  const std::string trimmed_pin = Trim(pin);
  TStoredPinHash stored;
  if (trimmed_pin.empty() || !ParseStored(Trim(stored_hash), stored)) return false;
  // Uses the stored count, not kStaffPinIterations, so hashes made with another count still match
  // after that constant changes.
  const std::string hash = Derive(HashedText(manager, user_id, trimmed_pin), stored.salt, stored.iterations);
  // Takes the same time wherever the first difference lies, unlike memcmp.
  return CRYPTO_memcmp(hash.data(), stored.hash.data(), kHashBytes) == 0;
}

void SetPinDerivationObserver(std::function<void()> observer) {
  std::lock_guard<std::mutex> guard(observer_mutex);
  derivation_observer = std::move(observer);
}
