// Small text rules shared by every subsystem: trimming, ASCII case folding, prefix tests and the strict
// integer reading used for serial numbers, date parts and query values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Removes spaces and control characters (every byte up to 0x20) from both ends.
std::string Trim(std::string_view text);
// Folds only the ASCII letters; other bytes (UTF-8 included) stay as they are.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// The whole text as a decimal 32-bit integer (an optional sign, then digits); nothing otherwise.
std::optional<int> ParseDecimalInt(std::string_view text);
// ParseDecimalInt, with text that is not a number reading as the fallback.
int DecimalIntOr(std::string_view text, int fallback);
