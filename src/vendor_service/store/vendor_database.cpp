/*
 * Opens the service's SQLite file, sets up the connection and then creates the tables and indexes
 * the stores use. IF NOT EXISTS lets this run at each start, but it also leaves existing tables as
 * they are: a column added to the text here does not reach a database that already has the table.
 */
#include "vendor_service/store/vendor_database.h"

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS rooms (
  code TEXT PRIMARY KEY,
  passkey_hash TEXT NOT NULL,
  state TEXT,
  state_at TEXT NOT NULL DEFAULT '',
  failures INTEGER NOT NULL DEFAULT 0,
  locked_until INTEGER NOT NULL DEFAULT 0,
  last_active INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS room_actions (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  room_code TEXT NOT NULL REFERENCES rooms(code) ON DELETE CASCADE,
  action TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS room_actions_by_room ON room_actions(room_code, seq);
CREATE TABLE IF NOT EXISTS backups (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  identity TEXT NOT NULL,
  proof_hash TEXT NOT NULL,
  filename TEXT NOT NULL,
  device_name TEXT NOT NULL,
  app_version TEXT NOT NULL,
  size_bytes INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS backups_by_owner ON backups(identity, proof_hash, seq);
CREATE TABLE IF NOT EXISTS tickets (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  received_at TEXT NOT NULL,
  ticket TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS error_reports (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  received_at TEXT NOT NULL,
  report TEXT NOT NULL
);
)sql";

}  // namespace

TVendorDatabase::TVendorDatabase(const std::filesystem::path& data_dir)
    : db_((data_dir / "vendor.sqlite").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX) {
  db_.exec("PRAGMA journal_mode=WAL");
  // SQLite by default does not enforce foreign keys, and the setting belongs to the connection.
  // Without it, deleting a room would leave its room_actions rows behind.
  db_.exec("PRAGMA foreign_keys=ON");
  db_.exec("PRAGMA busy_timeout=5000");
  db_.exec(kSchema);
}
