// Names for the short-lived files of a snapshot or a restore: distinct per thread and moment, so two backups
// at once never share one.
#pragma once

#include <string>
#include <string_view>

// prefix + thread id + "_" + milliseconds since start + ".sqlite3".
std::string TemporaryDatabaseName(std::string_view prefix);
