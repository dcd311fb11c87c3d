// The command-line flags that size a seeded club, read the same way by every tool that seeds one:
// "--members N" (at least 1), "--checkins N" and "--payments N" (at least 0), each at most kMostSeededRows.
#pragma once

#include <string>

#include "club_seed.h"

inline constexpr int kMostSeededRows = 20'000'000;

enum class TClubSizeFlag { kNotASizeFlag, kRead, kBadValue };

// Reads value into the member of size that name stands for; kNotASizeFlag leaves size as it was.
TClubSizeFlag ReadClubSizeFlag(const std::string& name, const std::string& value, TClubSize& size);
