// Reading a column of the current row by name, with SQL NULL read as empty text or zero.
#pragma once

#include <SQLiteCpp/Statement.h>

#include <string>

inline std::string ColumnText(const SQLite::Statement& row, const char* name) {
  return row.getColumn(name).getString();
}
inline int ColumnInt(const SQLite::Statement& row, const char* name) { return row.getColumn(name).getInt(); }
inline double ColumnReal(const SQLite::Statement& row, const char* name) {
  return row.getColumn(name).getDouble();
}
inline bool ColumnFlag(const SQLite::Statement& row, const char* name) {
  return row.getColumn(name).getInt64() != 0;
}
