// Reads the member rows of one query. The column positions are looked up by name once, when the reader is
// made, instead of once per column of every row: a large club's member list is tens of thousands of rows.
#pragma once

#include <SQLiteCpp/Statement.h>

#include <array>
#include <chrono>

#include "store/records.h"

class TMemberRowReader {
 public:
  // The query's result must hold the members table's columns (any order, other columns allowed).
  explicit TMemberRowReader(const SQLite::Statement& query);
  // Fills the record from the query's current row; days_left is counted from the day the reader was made,
  // so every row of one list is counted from the same day.
  void Read(const SQLite::Statement& row, TMemberRecord& member) const;

 private:
  std::array<int, 14> at_{};
  std::chrono::sys_days today_;
};
