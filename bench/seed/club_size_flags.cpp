/*
 * Turns one flag and its text into a count inside the caller's size; the three results let the
 * caller tell someone else's flag from a bad value.
 */
#include "club_size_flags.h"

#include <optional>

#include "common/text.h"

namespace {

TClubSizeFlag ReadCount(const std::string& text, int lowest, int& count) {
  const std::optional<int> value = ParseDecimalInt(text);
  // Nothing is stored on this path, so "--members 0" leaves the earlier count standing.
  if (!value || *value < lowest || *value > kMostSeededRows) return TClubSizeFlag::kBadValue;
  count = *value;
  return TClubSizeFlag::kRead;
}

}  // namespace

TClubSizeFlag ReadClubSizeFlag(const std::string& name, const std::string& value, TClubSize& size) {
  if (name == "--members") return ReadCount(value, 1, size.members);
  if (name == "--checkins") return ReadCount(value, 0, size.checkins);
  if (name == "--payments") return ReadCount(value, 0, size.payments);
  return TClubSizeFlag::kNotASizeFlag;
}
