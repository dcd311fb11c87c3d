// A consistent copy of a database that may be in use: SQLite's online backup copies every page inside one
// read transaction, so writers elsewhere neither tear the copy nor wait for it long.
#pragma once

#include <filesystem>
#include <string>

// The database's bytes, copied through a temporary file in temporary_folder (created when missing) that is
// removed afterwards. False, with bytes emptied, when the source is missing or the copy fails; a database
// held by a writer is waited for up to 4 s.
bool SnapshotDatabase(const std::filesystem::path& source, const std::filesystem::path& temporary_folder,
                      std::string& bytes);
// The same copy made straight into the file at destination (owner-only), replacing it once the copy is
// whole, without the bytes passing through memory. False, with destination as it was, when it fails.
bool SnapshotDatabaseToFile(const std::filesystem::path& source, const std::filesystem::path& destination);
