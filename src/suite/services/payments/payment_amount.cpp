#include "suite/services/payments/payment_amount.h"

#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond this many digits a value cannot be a payment; it also keeps the exponent arithmetic small.
constexpr int kMaxExponent = 400;

}  // namespace

std::optional<std::int64_t> HundredthsFromDecimal(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // The significant digits without the point, and how many of them stand before it.
  std::string digits;
  int whole_digits = 0;
  bool seen_digit = false;
  bool seen_point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      seen_digit = true;
      if (digits.empty() && c == '0') {
        if (seen_point) --whole_digits;  // a leading zero after the point shifts the value down
        continue;
      }
      digits.push_back(c);
      if (!seen_point) ++whole_digits;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (!seen_digit) return std::nullopt;
  int exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) exponent_negative = text[at++] == '-';
    if (at >= text.size() || !IsDigit(text[at])) return std::nullopt;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      if (exponent > kMaxExponent) continue;  // saturates; the value is then zero or far too large
      exponent = exponent * 10 + (text[at] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (at != text.size()) return std::nullopt;
  if (digits.empty()) return 0;

  // The value is 0.<digits> x 10^(whole_digits + exponent); hundredths keep the first `kept` digits.
  const int kept = whole_digits + exponent + 2;
  if (kept > 12) return std::nullopt;  // at least 10^11 hundredths, past the cap
  std::int64_t hundredths = 0;
  for (int i = 0; i < kept; ++i) {
    const int digit = i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] - '0' : 0;
    hundredths = hundredths * 10 + digit;
  }
  if (kept >= 0 && kept < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(kept)] >= '5') {
    ++hundredths;
  }
  if (hundredths > kMaxPaymentHundredths) return std::nullopt;
  return negative ? -hundredths : hundredths;
}

std::optional<std::int64_t> AmountHundredths(const TJson& body, std::string_view key) {
  if (!body.is_object()) return 0;
  const auto found = body.find(key);
  if (found == body.end() || !found->is_number()) return 0;
  if (found->is_number_unsigned()) {
    const auto whole = found->get<std::uint64_t>();
    if (whole > static_cast<std::uint64_t>(kMaxPaymentHundredths / 100)) return std::nullopt;
    return static_cast<std::int64_t>(whole) * 100;
  }
  if (found->is_number_integer()) {
    const auto whole = found->get<std::int64_t>();
    if (whole <= 0) return 0;
    if (whole > kMaxPaymentHundredths / 100) return std::nullopt;
    return whole * 100;
  }
  const double value = found->get<double>();
  if (std::isnan(value)) return std::nullopt;
  if (value <= 0) return 0;
  if (std::isinf(value)) return std::nullopt;
  // The library writes a float as the shortest decimal that reads back as the same double.
  return HundredthsFromDecimal(TJson(value).dump());
}

std::string DecimalFromHundredths(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(hundredths + 1)) + 1 : static_cast<std::uint64_t>(hundredths);
  const std::uint64_t cents = magnitude % 100;
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += '.';
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}
