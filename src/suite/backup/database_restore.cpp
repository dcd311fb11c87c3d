#include "suite/backup/database_restore.h"

#include <SQLiteCpp/Database.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "common/text.h"
#include "platform/scratch_file.h"
#include "store/gym_fit_db.h"
#include "suite/backup/database_snapshot.h"
#include "suite/backup/file_bytes.h"
#include "suite/backup/sqlite_handle.h"
#include "suite/backup/temporary_name.h"

namespace {

constexpr std::size_t kSmallestDatabaseBytes = 100;
constexpr std::string_view kSqliteHeader = "SQLite format 3";
constexpr int kRestoreBusyTimeoutMs = 5000;

bool Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// An identifier in double quotes, any double quote inside doubled, so a table name from the backup is only
// ever a name.
std::string QuotedName(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    quoted.push_back(c);
    if (c == '"') quoted.push_back('"');
  }
  return quoted + "\"";
}

bool AttachCopy(sqlite3* db, const std::filesystem::path& copy) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS bkp_src;", -1, &statement, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_text(statement, 1, copy.c_str(), -1, SQLITE_TRANSIENT);
  const int step = sqlite3_step(statement);
  sqlite3_finalize(statement);
  return step == SQLITE_DONE;
}

struct TBackupTables {
  std::vector<std::string> names;  // the club's tables, in the backup's order
  bool has_sequence = false;       // sqlite_sequence, the AUTOINCREMENT counters
};

std::optional<TBackupTables> ListBackupTables(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM bkp_src.sqlite_master WHERE type='table';", -1, &statement,
                         nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  TBackupTables tables;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const std::string name = text != nullptr ? text : "";
    const std::string lower = AsciiLower(name);
    if (lower == "sqlite_sequence") {
      tables.has_sequence = true;
    } else if (!StartsWith(lower, "sqlite_")) {
      tables.names.push_back(name);
    }
  }
  sqlite3_finalize(statement);
  if (step != SQLITE_DONE) return std::nullopt;
  return tables;
}

std::string TableCopyScript(const TBackupTables& tables) {
  std::string script = "PRAGMA foreign_keys=OFF; BEGIN IMMEDIATE;";
  for (const std::string& name : tables.names) {
    const std::string q = QuotedName(name);
    script += " DELETE FROM main." + q + "; INSERT INTO main." + q + " SELECT * FROM bkp_src." + q + ";";
  }
  if (tables.has_sequence) {
    script +=
        " DELETE FROM main.sqlite_sequence;"
        " INSERT INTO main.sqlite_sequence SELECT * FROM bkp_src.sqlite_sequence;";
  }
  return script + " COMMIT; PRAGMA foreign_keys=ON;";
}

// The connection's temporary store, moved to a file for the table copy and put back when it ends. The copy
// refills pages the emptying has just freed, and SQLite keeps the old content of each in the statement's undo
// record: held in memory, as the store otherwise asks, that record grew to the size of the database, and in
// a file it stays out of the process.
class TCopySettings {
 public:
  explicit TCopySettings(sqlite3* db) : db_(db) {
    if (const auto temp_store = ReadSetting("PRAGMA temp_store;")) {
      put_back_ = "PRAGMA temp_store=" + std::to_string(*temp_store) + ";";
    }
    Exec(db_, "PRAGMA temp_store=FILE;");
  }
  ~TCopySettings() { Exec(db_, put_back_); }
  TCopySettings(const TCopySettings&) = delete;
  TCopySettings& operator=(const TCopySettings&) = delete;

 private:
  std::optional<long long> ReadSetting(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<long long> value;
    if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
  }

  sqlite3* db_;
  std::string put_back_;
};

// Empties and refills each of the backup's tables in one transaction, keeping the live schema and the rows of
// tables the backup lacks. False, with the database as it was, when a table of the backup does not fit.
bool CopyTables(sqlite3* db, const std::filesystem::path& copy) {
  if (!AttachCopy(db, copy)) return false;
  const TCopySettings settings(db);
  const auto tables = ListBackupTables(db);
  const bool copied = tables && Exec(db, TableCopyScript(*tables));
  if (!copied) {
    Exec(db, "ROLLBACK;");
    Exec(db, "PRAGMA foreign_keys=ON;");
  }
  Exec(db, "DETACH DATABASE bkp_src;");
  return copied;
}

// Copies every page of the backup over the database in one step (one transaction of the connection), for a
// backup whose tables do not fit the live ones: the file is never overwritten under the open connection.
bool CopyPages(sqlite3* db, const std::filesystem::path& copy, std::string& error) {
  TSqliteHandle from(copy, SQLITE_OPEN_READONLY);
  if (!from.Ok()) {
    error = kBackupCopyUnreadableMessage;
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(db, "main", from.Get(), "main");
  if (backup == nullptr) {
    error = sqlite3_errmsg(db);
    return false;
  }
  const int step = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (step != SQLITE_DONE) {
    error = sqlite3_errstr(step);
    return false;
  }
  return true;
}

bool ReplaceContents(sqlite3* db, const std::filesystem::path& copy, std::string& error) {
  return CopyTables(db, copy) || CopyPages(db, copy, error);
}

bool IsFileOf(const std::filesystem::path& path, const TLiveClubDatabase* live) {
  std::error_code failure;
  return live != nullptr && std::filesystem::equivalent(path, live->store.DbPath(), failure);
}

// The backup's database as a file SQLite can attach. Read once and removed after the restore, it is not
// synced: a crash midway loses nothing it holds.
bool WriteCopy(const std::filesystem::path& copy, std::string_view bytes, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(copy.parent_path(), failure);
  try {
    WriteScratchFile(copy, bytes, 0600);
  } catch (const std::exception& problem) {
    error = problem.what();
    return false;
  }
  return true;
}

// The steps after the checks of the bytes, with the database's users kept out by the caller.
bool RestoreChecked(const std::filesystem::path& db_path, const std::filesystem::path& temporary_folder,
                    std::string_view bytes, std::string& error, const TLiveClubDatabase* live) {
  std::error_code failure;
  if (!std::filesystem::exists(db_path, failure)) return WriteFileSafely(db_path, bytes, error);

  // Each restore replaces the previous safety copy; a restore goes ahead without one that cannot be made.
  // SQLite copies it straight to its file: through memory it cost the database's size again at the peak.
  SnapshotDatabaseToFile(db_path, db_path.string() + kSafetyCopySuffix);

  const std::filesystem::path copy = temporary_folder / TemporaryDatabaseName("restore_");
  if (!WriteCopy(copy, bytes, error)) return false;
  bool restored = false;
  try {
    if (IsFileOf(db_path, live)) {
      live->store.ReplaceContents(
          [&](SQLite::Database& connection) { restored = ReplaceContents(connection.getHandle(), copy, error); });
    } else {
      TSqliteHandle connection(db_path, SQLITE_OPEN_READWRITE);
      if (!connection.Ok()) throw std::runtime_error("The database " + db_path.string() + " could not be opened.");
      sqlite3_busy_timeout(connection.Get(), kRestoreBusyTimeoutMs);
      restored = ReplaceContents(connection.Get(), copy, error);
    }
  } catch (const std::exception& problem) {
    error = problem.what();
    restored = false;
  }
  RemoveDatabaseFiles(copy);
  return restored;
}

}  // namespace

bool RestoreDatabaseFile(const std::filesystem::path& db_path, const std::filesystem::path& temporary_folder,
                         std::string_view bytes, std::string& error, const TLiveClubDatabase* live) {
  error.clear();
  if (bytes.size() < kSmallestDatabaseBytes) {
    error = kBackupCopyIncompleteMessage;
    return false;
  }
  if (!StartsWith(bytes, kSqliteHeader)) {
    error = kBackupCopyUnreadableMessage;
    return false;
  }
  if (!IsFileOf(db_path, live)) return RestoreChecked(db_path, temporary_folder, bytes, error, nullptr);
  std::lock_guard<std::mutex> guard(live->lock);
  return RestoreChecked(db_path, temporary_folder, bytes, error, live);
}
