// Putting a database from a backup back in place of a live one. The backup's tables are copied over the
// live ones inside one transaction, so the live schema stays and readers see the old rows or the new, never
// a mix; a backup whose tables do not fit is copied in whole, page by page, again in one step. The state
// just before is kept beside the database as a safety copy.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

class TGymFitDB;

inline constexpr const char* kBackupCopyIncompleteMessage = "Backup copy appears incomplete.";
inline constexpr const char* kBackupCopyUnreadableMessage = "Backup copy could not be opened.";
inline constexpr const char* kSafetyCopySuffix = ".pre_restore.bak";

// The club database the running program holds open. A restore of its file goes through the store's own
// connection and holds lock (the one every user of the store takes) throughout, so no request reads the
// database half restored and the next one reads the restored rows.
struct TLiveClubDatabase {
  TGymFitDB& store;
  std::mutex& lock;
};

// Replaces the contents of the database at db_path with the SQLite database in bytes, after writing the
// current contents to db_path + ".pre_restore.bak". A database file that does not exist yet is simply
// written. live is the open club database, used when db_path is its file. False with error set to one of
// the messages above, a file write's message or SQLite's; the database is then as it was.
bool RestoreDatabaseFile(const std::filesystem::path& db_path, const std::filesystem::path& temporary_folder,
                         std::string_view bytes, std::string& error, const TLiveClubDatabase* live = nullptr);
