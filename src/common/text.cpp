/*
 * Trims, folds, compares and parses short texts byte by byte, without consulting the locale. Each
 * function works on a view and returns a new value, so no state is shared between calls.
 */
#include "common/text.h"

#include <charconv>

std::string Trim(std::string_view text) {
  size_t begin = 0;
  // The bytes are compared as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
  // negative and be trimmed as blanks.
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<int> ParseDecimalInt(std::string_view text) {
  // from_chars accepts a minus sign but not a plus, so a leading plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping early ("12a") and overflow (2147483648) both count as no number.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int DecimalIntOr(std::string_view text, int fallback) {
  return ParseDecimalInt(text).value_or(fallback);
}
