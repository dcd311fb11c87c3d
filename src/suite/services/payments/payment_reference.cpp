/*
 * Makes the references that name a payment and filters the ids that come back. A new reference
 * joins the local time to sixteen random digits; the filter looks only at characters and keeps no
 * record, so passing it does not mean that a payment exists.
 */
#include "suite/services/payments/payment_reference.h"

#include <cstdint>
#include <ctime>
#include <limits>

#include "suite/services/local_time.h"
#include "suite/services/secure_random.h"

namespace {

constexpr std::uint64_t kRandomRange = 10'000'000'000'000'000ULL;  // 16 decimal digits
constexpr int kRandomDigits = 16;

// A uniform number below kRandomRange: draws whose value would favour the low end are drawn again.
std::uint64_t RandomBelowRange() {
  // The largest multiple of 10^16 that fits in 64 bits, 18,440,000,000,000,000,000. Below it every
  // remainder is equally likely; fewer than one draw in 2,700 lands above and is repeated.
  constexpr std::uint64_t kFairLimit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % kRandomRange;
  for (;;) {
    const std::string bytes = SecureRandomBytes(sizeof(std::uint64_t));
    std::uint64_t value = 0;
    for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
    if (value < kFairLimit) return value % kRandomRange;
  }
}

}  // namespace

std::string NewPaymentReference() {
  std::string digits = std::to_string(RandomBelowRange());
  // The value is below 10^16, so it has at most 16 digits and the subtraction cannot wrap: 42 gets
  // fourteen zeros in front.
  digits.insert(0, static_cast<std::size_t>(kRandomDigits) - digits.size(), '0');
  return "MERCH_" + LocalTimeText(static_cast<std::int64_t>(std::time(nullptr)), "%Y%m%d%H%M%S") + "_" + digits;
}

bool IsPlainPaymentId(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  bool only_dots = true;
  for (const char c : id) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '_' || c == '.' || c == '=';
    if (!allowed) return false;
    if (c != '.') only_dots = false;
  }
  return !only_dots;
}
