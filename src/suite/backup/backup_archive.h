// The backup archive: a JSON document carrying every file of the data folder that the program cannot make
// again (the club database, copied consistently while in use, and the suite's data files), each in Base64
// with its size and SHA-256. It only ever leaves memory inside a backup envelope.
#pragma once

#include <filesystem>
#include <string>

class TZevaroManager;

inline constexpr const char* kBackupArchiveMagic = "ZEVARO_BACKUP_ARCHIVE_V1";

// Whose data is packed, and from where.
struct TArchiveSource {
  std::string app_slug;
  std::string app_name;
  std::string machine_id;
  std::filesystem::path data_folder;
  std::filesystem::path temporary_folder;  // for the database snapshots
};
TArchiveSource ArchiveSourceOf(const TZevaroManager& manager);

struct TPackedArchive {
  std::string json;
  int file_count = 0;
};

// Packs the data folder's databases (".sqlite3", ".db") and JSON files, leaving out SQLite's side files,
// safety copies (".bak"), the backup configuration and the notification log. A database that cannot be
// copied consistently, or a file that cannot be read, is left out.
TPackedArchive PackBackupArchive(const TArchiveSource& source);
