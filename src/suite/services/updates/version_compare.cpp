/*
 * Orders two version texts by splitting each into three digit strings and comparing those pairwise
 * from the left. The first unequal pair decides, so "2.0.0" beats "1.9.9".
 */
#include "suite/services/updates/version_compare.h"

#include <array>
#include <string>

#include "common/text.h"

namespace {

constexpr std::size_t kComparedParts = 3;

bool IsSeparator(char c) { return c == '.' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool AllDigits(std::string_view part) {
  if (part.empty()) return false;
  for (const char c : part) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Each part as its digits without leading zeros ("" for zero), so that values compare without conversion
// to a fixed-width integer that a long part would overflow.
std::array<std::string, kComparedParts> Parts(std::string_view version) {
  std::string text = Trim(version);
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.erase(0, 1);
  std::array<std::string, kComparedParts> parts{};
  std::size_t index = 0;
  std::size_t position = 0;
  while (position < text.size() && index < kComparedParts) {
    if (IsSeparator(text[position])) {
      ++position;
      continue;
    }
    std::size_t end = position;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string_view part(text.data() + position, end - position);
    if (AllDigits(part)) {
      // "007" is stored as "7"; "000" has no such digit and is stored as "", the same as a missing
      // part.
      const std::size_t first_significant = part.find_first_not_of('0');
      parts[index] = first_significant == std::string_view::npos ? "" : std::string(part.substr(first_significant));
    }
    // Advances for a part that is not a number too, so later parts keep their place: "1.beta.3"
    // compares as 1, 0, 3.
    ++index;
    position = end;
  }
  return parts;
}

int CompareValues(const std::string& a, const std::string& b) {
  // Without leading zeros the longer string is the larger number, so "10" beats "9". At equal
  // length, text order and numeric order agree.
  if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
  const int order = a.compare(b);
  return order > 0 ? 1 : (order < 0 ? -1 : 0);
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
  const auto left = Parts(a);
  const auto right = Parts(b);
  for (std::size_t i = 0; i < kComparedParts; ++i) {
    if (const int order = CompareValues(left[i], right[i]); order != 0) return order;
  }
  return 0;
}
