// Replacing the whole database under the running store, as a restore from a backup does.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <SQLiteCpp/Database.h>

#include "store/store_fixture.h"

namespace {

class ReplaceContentsTest : public StoreTest {
 protected:
  // A copy of the store's database as it is now, which sql then changes.
  std::filesystem::path ChangedCopy(const std::string& sql) {
    const auto path = dir_.Path() / "copy.sqlite3";
    {
      SQLite::Database copy(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      SQLite::Database live(Db().DbPath(), SQLite::OPEN_READONLY);
      sqlite3_backup* backup = sqlite3_backup_init(copy.getHandle(), "main", live.getHandle(), "main");
      EXPECT_NE(backup, nullptr);
      EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
      sqlite3_backup_finish(backup);
      copy.exec(sql);
    }
    return path;
  }
  // Every page of the file copied over the store's database.
  static void CopyPagesFrom(const std::filesystem::path& path, SQLite::Database& connection) {
    SQLite::Database source(path.string(), SQLite::OPEN_READONLY);
    sqlite3_backup* backup = sqlite3_backup_init(connection.getHandle(), "main", source.getHandle(), "main");
    ASSERT_NE(backup, nullptr) << sqlite3_errmsg(connection.getHandle());
    EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
    EXPECT_EQ(sqlite3_backup_finish(backup), SQLITE_OK);
  }
};

TEST_F(ReplaceContentsTest, TheStoreServesTheNewContentsAtOnceInThisVersionsShape) {
  const int plan = AddPlan("Monthly", "Membership", 30, 2500);
  const TMemberRecord amina = Register("Amina Otieno", plan);
  TMemberRecord member;
  ASSERT_TRUE(Db().GetMember(amina.id, member));
  ASSERT_EQ(member.status, "Active");
  // An older database: no audit trail yet, and a member whose membership ran out since it was written.
  const auto older = ChangedCopy(
      "DROP TABLE audit_trail; UPDATE members SET full_name = 'Amina O.', expiry_date = '2025-05-01', "
      "status = 'Active';");

  Db().ReplaceContents([&](SQLite::Database& connection) { CopyPagesFrom(older, connection); });

  ASSERT_TRUE(Db().GetMember(amina.id, member));
  EXPECT_EQ(member.full_name, "Amina O.");
  EXPECT_EQ(member.status, "Expired");
  EXPECT_EQ(CountRows("audit_trail"), 0);
  EXPECT_EQ(Register("Brian Kip", plan).full_name, "Brian Kip");
  EXPECT_EQ(CountRows("audit_trail"), 1);
}

TEST_F(ReplaceContentsTest, AFailedReplacementLeavesTheStoreWorking) {
  const int plan = AddPlan("Monthly", "Membership", 30, 2500);
  Register("Amina Otieno", plan);
  EXPECT_THROW(Db().ReplaceContents([](SQLite::Database&) { throw std::runtime_error("copy failed"); }),
               std::runtime_error);
  EXPECT_EQ(CountRows("members"), 1);
  EXPECT_EQ(Register("Brian Kip", plan).full_name, "Brian Kip");
}

}  // namespace
