/*
 * Joins its parts without separators of its own before the hash: "snap_", hash 42 and 1500 ms give
 * "snap_42_1500.sqlite3".
 */
#include "suite/backup/temporary_name.h"

#include <functional>
#include <thread>

#include "suite/services/local_time.h"

std::string TemporaryDatabaseName(std::string_view prefix) {
  const std::size_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  return std::string(prefix) + std::to_string(thread) + "_" + std::to_string(MillisecondsSinceStart()) +
         ".sqlite3";
}
