#include "store/connection_tuning.h"

#include <SQLiteCpp/Statement.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

struct TSetting {
  std::string set;       // the PRAGMA that sets it
  const char* read;      // the PRAGMA that reads it back when the setting itself answers nothing
  std::string expected;  // the value read back when it took
  bool required;         // the store refuses to open without it
};

// The first column of the first row the statement answers, as text; nothing when it answers no row.
std::optional<std::string> FirstValue(SQLite::Database& connection, const std::string& sql) {
  SQLite::Statement statement(connection, sql);
  if (!statement.executeStep()) return std::nullopt;
  return statement.getColumn(0).getString();
}

}  // namespace

void TuneConnection(SQLite::Database& connection) {
  // In this order: the busy wait first, so that switching to the log waits for another connection instead
  // of failing at once.
  const TSetting settings[] = {
      {"PRAGMA busy_timeout=5000;", "PRAGMA busy_timeout;", "5000", true},
      {"PRAGMA journal_mode=WAL;", "PRAGMA journal_mode;", "wal", true},
      {"PRAGMA synchronous=NORMAL;", "PRAGMA synchronous;", "1", true},
      {"PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimitBytes) + ";", "PRAGMA journal_size_limit;",
       std::to_string(kJournalSizeLimitBytes), true},
      // Lesser tuning: a build of SQLite may leave any of these out, and the club still opens without them.
      {"PRAGMA temp_store=MEMORY;", "PRAGMA temp_store;", "2", false},
      {"PRAGMA cache_size=-8000;", "PRAGMA cache_size;", "-8000", false},
      {"PRAGMA mmap_size=33554432;", "PRAGMA mmap_size;", "33554432", false},
      {"PRAGMA foreign_keys=ON;", "PRAGMA foreign_keys;", "1", false},
  };
  for (const TSetting& setting : settings) {
    std::string outcome;
    try {
      std::optional<std::string> value = FirstValue(connection, setting.set);
      if (!value) value = FirstValue(connection, setting.read);
      if (value == setting.expected) continue;
      outcome = "it reads back as \"" + value.value_or("nothing") + "\" instead of \"" + setting.expected + "\"";
    } catch (const SQLite::Exception& error) {
      outcome = error.what();
    }
    if (setting.required) {
      throw std::runtime_error(setting.set + " did not take: " + outcome);
    }
    std::fprintf(stderr, "zevaro-fit: %s did not take on %s (%s); going on without it\n", setting.set.c_str(),
                 connection.getFilename().c_str(), outcome.c_str());
  }
}
