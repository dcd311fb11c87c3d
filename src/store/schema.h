// The club database's tables, in creation order, and the lookup indexes beside them.
#pragma once

#include <span>

extern const std::span<const char* const> kClubTables;
// Indexes only speed up lookups and numbering; they add no columns and change no result.
extern const std::span<const char* const> kClubIndexes;
