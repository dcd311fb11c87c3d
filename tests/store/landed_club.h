// The club database an earlier version of the program made (fixtures/landed_club.sql), written to a new file,
// for the tests that open it with this version and check what its opening adds.
#pragma once

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

inline void WriteLandedClub(const std::string& path) {
  std::ifstream fixture(std::string(ZEVARO_STORE_FIXTURES) + "/landed_club.sql");
  ASSERT_TRUE(fixture) << "landed_club.sql";
  std::stringstream sql;
  sql << fixture.rdbuf();
  SQLite::Database(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE).exec(sql.str());
}
