// Putting a database from a backup back in place of a live one. The backup's tables are copied over the
// live ones inside one transaction, so the live schema stays and readers see the old rows or the new, never
// a mix; a backup whose tables do not fit is copied in whole, page by page, again in one step. The state
// just before is kept beside the database as a safety copy.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "suite/services/live_club_database.h"

inline constexpr const char* kBackupCopyIncompleteMessage = "Backup copy appears incomplete.";
inline constexpr const char* kBackupCopyUnreadableMessage = "Backup copy could not be opened.";
inline constexpr const char* kSafetyCopySuffix = ".pre_restore.bak";

// Replaces the contents of the database at db_path with the SQLite database in bytes, after writing the
// current contents to db_path + ".pre_restore.bak". A database file that does not exist yet is simply
// written. live is the open club database, used when db_path is its file: the restore then goes through the
// store's own connection and holds its lock throughout, so the next request reads the restored rows. False
// with error set to one of the messages above, a file write's message or SQLite's; the database is then as
// it was.
bool RestoreDatabaseFile(const std::filesystem::path& db_path, const std::filesystem::path& temporary_folder,
                         std::string_view bytes, std::string& error, const TLiveClubDatabase* live = nullptr);
