#include "suite/backup/database_snapshot.h"

#include "suite/backup/file_bytes.h"
#include "suite/backup/sqlite_handle.h"
#include "suite/backup/temporary_name.h"

namespace {

constexpr int kSnapshotBusyTimeoutMs = 4000;

// Copies every page of source's main database into the new file at copy in one backup step.
bool CopyPages(const std::filesystem::path& source, const std::filesystem::path& copy) {
  TSqliteHandle from(source, SQLITE_OPEN_READONLY);
  TSqliteHandle to(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!from.Ok() || !to.Ok()) return false;
  sqlite3_busy_timeout(from.Get(), kSnapshotBusyTimeoutMs);
  sqlite3_backup* backup = sqlite3_backup_init(to.Get(), "main", from.Get(), "main");
  if (backup == nullptr) return false;
  const int step = sqlite3_backup_step(backup, -1);
  const int finish = sqlite3_backup_finish(backup);
  return step == SQLITE_DONE && finish == SQLITE_OK;
}

}  // namespace

bool SnapshotDatabase(const std::filesystem::path& source, const std::filesystem::path& temporary_folder,
                      std::string& bytes) {
  bytes.clear();
  std::error_code failure;
  if (!std::filesystem::is_regular_file(source, failure)) return false;
  std::filesystem::create_directories(temporary_folder, failure);
  const std::filesystem::path copy = temporary_folder / TemporaryDatabaseName("snap_");
  // Only a finished backup is a consistent copy. The file itself is never read instead: with the write-ahead
  // log in use, its bytes can lack committed work or hold pages a checkpoint is halfway through writing.
  const bool copied = CopyPages(source, copy);
  const bool read = copied && ReadFileBytes(copy, bytes);
  RemoveDatabaseFiles(copy);
  return read;
}

bool SnapshotDatabaseToFile(const std::filesystem::path& source, const std::filesystem::path& destination) {
  std::error_code failure;
  if (!std::filesystem::is_regular_file(source, failure)) return false;
  // Copied beside the destination and renamed over it, so a failed copy leaves the previous file whole. The
  // name ends in neither ".sqlite3" nor ".db", so a backup running meanwhile, or after a crash, never packs it.
  const std::filesystem::path copy = destination.string() + ".part";
  bool saved = CopyPages(source, copy);
  if (saved) {
    std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 failure);
    saved = !failure;
  }
  if (saved) {
    std::filesystem::rename(copy, destination, failure);
    saved = !failure;
  }
  if (!saved) RemoveDatabaseFiles(copy);
  return saved;
}
