// A digest of everything a SQLite database holds, schema and rows, read through a connection of its own:
// equal digests before and after an operation show that it changed nothing in the database.
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <filesystem>
#include <set>
#include <string>

#include "suite/services/sha256_hex.h"

inline std::string DatabaseDigest(const std::filesystem::path& db_path) {
  SQLite::Database db(db_path.string(), SQLite::OPEN_READONLY);
  std::string dump;
  SQLite::Statement objects(db, "SELECT type, name, COALESCE(sql, '') FROM sqlite_master ORDER BY type, name;");
  std::set<std::string> tables;
  while (objects.executeStep()) {
    dump += objects.getColumn(0).getString() + "|" + objects.getColumn(1).getString() + "|" +
            objects.getColumn(2).getString() + "\n";
    if (objects.getColumn(0).getString() == "table") tables.insert(objects.getColumn(1).getString());
  }
  for (const std::string& table : tables) {
    SQLite::Statement rows(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid;");
    while (rows.executeStep()) {
      for (int i = 0; i < rows.getColumnCount(); ++i) dump += rows.getColumn(i).getString() + "\x1f";
      dump += "\n";
    }
  }
  return Sha256Hex(dump);
}
