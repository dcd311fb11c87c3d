// The club database's tables, in creation order, and the lookup indexes beside them.
#pragma once

#include <span>

extern const std::span<const char* const> kClubTables;
// Indexes only speed up lookups and numbering; they add no columns and change no result. The one
// exception is idx_reminders_sent_once, the rule that a renewal reminder is sent once.
extern const std::span<const char* const> kClubIndexes;
