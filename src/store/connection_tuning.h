// The settings of the store's connection: write-ahead log, sync level, waits, caches. The ones the store
// cannot run without are checked and refused with an error; the rest are tried and reported when they do not
// take.
#pragma once

#include <SQLiteCpp/Database.h>

// The size the write-ahead log file is cut back to whenever the log starts over after a checkpoint.
inline constexpr long long kJournalSizeLimitBytes = 4LL * 1024 * 1024;

// Throws std::runtime_error naming the setting when the busy wait, the write-ahead log, the sync level or
// the log size limit does not take. Writes a line to stderr for each lesser setting that does not.
void TuneConnection(SQLite::Database& connection);
