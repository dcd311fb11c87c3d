/*
 * Formats through std::to_chars, which ignores the locale.
 */
#include "documents/fixed_decimals.h"

#include <charconv>

std::string FixedDecimals(double value, int decimals) {
  // The largest double has 309 digits before the point, so 400 leaves room for a sign and up to 89
  // decimals.
  char digits[400];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  return std::string(digits, result.ptr);
}
