// Lending kept statements: a read nested in a loop over the same query, a read given up midway, values
// bound by an earlier use and a step that failed must never disturb the next use of that statement.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "store/statement_cache.h"

namespace {

// Checks how TStatementCache lends SQLite statements, against an in-memory database of three
// numbers and an empty table of codes. Get lends a statement as a lease and the end of the lease
// gives it back, so the inner braces and the optional resets decide when a statement is free
// again. A query asked for while its statement is out gets a separate one. The tests compare the
// rows each lease still yields and count the statements on the connection.
constexpr const char* kRowsFrom = "SELECT n FROM numbers WHERE n >= :from ORDER BY n;";
constexpr const char* kInsertCode = "INSERT INTO codes (code, note) VALUES (:code, :note);";

using TRows = std::vector<int>;

class StatementCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.exec("CREATE TABLE numbers (n INTEGER NOT NULL);");
    db_.exec("INSERT INTO numbers (n) VALUES (1), (2), (3);");
    // The UNIQUE code gives an insert that prepares and binds but fails when stepped; the nullable
    // note lets an unbound :note be stored as NULL.
    db_.exec("CREATE TABLE codes (code TEXT NOT NULL UNIQUE, note TEXT);");
  }

  // The rows left from where the lease stands. Capped, so that a statement reset under a running loop
  // shows up as extra rows instead of a loop that never ends.
  static TRows RemainingRows(TStatementCache::TLease& lease) {
    TRows rows;
    while (rows.size() < 10 && lease->executeStep()) rows.push_back(lease->getColumn(0).getInt());
    return rows;
  }

  // The lease ends on return, after its rows are copied out. Called while another lease on this
  // query is alive, it makes a nested read; called on its own, it runs to the end and gives the
  // statement back.
  TRows RowsFrom(int from) {
    auto lease = cache_.Get(kRowsFrom);
    lease->bind(":from", from);
    return RemainingRows(lease);
  }

  void InsertCode(const char* code) {
    auto insert = cache_.Get(kInsertCode);
    insert->bind(":code", code);
    insert->exec();
  }

  // Statements prepared on the connection; with only_reading, those with a read still open.
  int Statements(bool only_reading = false) {
    int count = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_.getHandle(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(db_.getHandle(), s)) {
      // Busy means stepped at least once and neither finished nor reset, the state an abandoned
      // read would stay in.
      if (!only_reading || sqlite3_stmt_busy(s) != 0) ++count;
    }
    return count;
  }

  SQLite::Database db_{":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE};
  // Declared after db_ so that it is destroyed first: the connection should not close while kept
  // statements are still prepared on it.
  TStatementCache cache_{db_};
};

TEST_F(StatementCacheTest, ANestedReadOfTheSameQueryLeavesTheOuterLoopWhereItWas) {
  auto outer = cache_.Get(kRowsFrom);
  outer->bind(":from", 1);
  TRows outer_rows;
  std::vector<TRows> inner_rows;
  // When the outer loop stands on 2, the inner read binds :from to 2 and yields 2 and 3. With one
  // shared statement that would move the outer loop as well.
  while (outer_rows.size() < 10 && outer->executeStep()) {
    const int n = outer->getColumn(0).getInt();
    outer_rows.push_back(n);
    inner_rows.push_back(RowsFrom(n));
  }
  EXPECT_EQ(outer_rows, (TRows{1, 2, 3}));
  EXPECT_EQ(inner_rows, (std::vector<TRows>{{1, 2, 3}, {2, 3}, {3}}));
}

TEST_F(StatementCacheTest, ReadsNestedTwoDeepEachKeepTheirOwnPlace) {
  auto outer = cache_.Get(kRowsFrom);
  outer->bind(":from", 1);
  ASSERT_TRUE(outer->executeStep());
  {
    auto middle = cache_.Get(kRowsFrom);
    middle->bind(":from", 2);
    ASSERT_TRUE(middle->executeStep());
    EXPECT_EQ(middle->getColumn(0).getInt(), 2);
    EXPECT_EQ(RowsFrom(1), (TRows{1, 2, 3}));
    // Row 2 was already taken, so 3 is what is left, even though a third read of the query has run
    // from 1 to the end in between.
    EXPECT_EQ(RemainingRows(middle), (TRows{3}));
  }
  EXPECT_EQ(RemainingRows(outer), (TRows{2, 3}));
  EXPECT_EQ(Statements(), 1) << "the statements lent for nested reads are not kept";
}

TEST_F(StatementCacheTest, AReadGivenUpMidwayStartsAgainFromTheFirstRow) {
  {
    auto lease = cache_.Get(kRowsFrom);
    lease->bind(":from", 1);
    ASSERT_TRUE(lease->executeStep());
    EXPECT_EQ(lease->getColumn(0).getInt(), 1);
  }
  EXPECT_EQ(Statements(/*only_reading=*/true), 0) << "a read given up must not hold the database open";
  EXPECT_EQ(RowsFrom(1), (TRows{1, 2, 3}));
  EXPECT_EQ(RowsFrom(2), (TRows{2, 3}));
  EXPECT_EQ(Statements(), 1) << "one statement serves every use in turn";
}

TEST_F(StatementCacheTest, AValueBoundInAnEarlierUseDoesNotLeakIntoTheNext) {
  {
    auto insert = cache_.Get(kInsertCode);
    insert->bind(":code", "A-1");
    insert->bind(":note", "paid in cash");
    insert->exec();
  }
  InsertCode("B-2");  // :note left unbound

  SQLite::Statement notes(db_, "SELECT code, note FROM codes ORDER BY code;");
  ASSERT_TRUE(notes.executeStep());
  EXPECT_EQ(notes.getColumn(1).getString(), "paid in cash");
  ASSERT_TRUE(notes.executeStep());
  EXPECT_EQ(notes.getColumn(0).getString(), "B-2");
  EXPECT_TRUE(notes.getColumn(1).isNull());

  {
    auto echo = cache_.Get("SELECT :value;");
    echo->bind(":value", 42);
    ASSERT_TRUE(echo->executeStep());
    EXPECT_EQ(echo->getColumn(0).getInt(), 42);
  }
  auto unbound = cache_.Get("SELECT :value;");
  ASSERT_TRUE(unbound->executeStep());
  EXPECT_TRUE(unbound->getColumn(0).isNull());
}

TEST_F(StatementCacheTest, AStatementWhoseStepFailedServesTheNextLease) {
  InsertCode("A-1");
  // sqlite3_reset returns the error of the step before it, so a failure not cleared on return
  // could surface in the next, valid insert. Alternating repeated and new codes tries this twice
  // and leaves three rows.
  EXPECT_THROW(InsertCode("A-1"), SQLite::Exception);
  EXPECT_NO_THROW(InsertCode("B-2"));
  EXPECT_THROW(InsertCode("B-2"), SQLite::Exception);
  EXPECT_NO_THROW(InsertCode("C-3"));
  EXPECT_EQ(db_.execAndGet("SELECT COUNT(*) FROM codes;").getInt(), 3);

  // A read whose step fails: abs() of the smallest integer overflows.
  const auto absolute = [this](std::int64_t value) {
    auto lease = cache_.Get("SELECT abs(:value);");
    lease->bind(":value", value);
    return lease->executeStep() ? lease->getColumn(0).getInt64() : std::int64_t{-1};
  };
  EXPECT_THROW(absolute(INT64_MIN), SQLite::Exception);
  EXPECT_EQ(absolute(-7), 7);
  EXPECT_EQ(Statements(/*only_reading=*/true), 0);
}

TEST_F(StatementCacheTest, AQueryThatFailedToPrepareIsPreparedAgainOnTheNextGet) {
  constexpr const char* kLater = "SELECT note FROM notes;";
  EXPECT_THROW(cache_.Get(kLater), SQLite::Exception);
  // Asked twice, so that an entry left behind by the first failure would show.
  EXPECT_THROW(cache_.Get(kLater), SQLite::Exception);
  db_.exec("CREATE TABLE notes (note TEXT); INSERT INTO notes VALUES ('late');");
  auto lease = cache_.Get(kLater);
  ASSERT_TRUE(lease->executeStep());
  EXPECT_EQ(lease->getColumn(0).getString(), "late");
}

TEST_F(StatementCacheTest, AMovedFromLeaseNeitherResetsNorGivesBackTheStatement) {
  std::optional<TStatementCache::TLease> kept;
  {
    auto lease = cache_.Get(kRowsFrom);
    lease->bind(":from", 1);
    ASSERT_TRUE(lease->executeStep());
    // The statement moves while standing on row 1. If the emptied lease still reset it or gave it
    // back, the read below could rebind it and the kept lease would lose its place.
    kept.emplace(std::move(lease));
  }  // the moved-from lease ends here
  EXPECT_EQ(RowsFrom(2), (TRows{2, 3})) << "the kept statement is still lent out, so this read gets its own";
  EXPECT_EQ(RemainingRows(*kept), (TRows{2, 3}));
  kept.reset();
  EXPECT_EQ(RowsFrom(1), (TRows{1, 2, 3}));
}

TEST_F(StatementCacheTest, AMovedNestedLeaseKeepsItsOwnStatementAlive) {
  auto outer = cache_.Get(kRowsFrom);
  outer->bind(":from", 1);
  ASSERT_TRUE(outer->executeStep());
  std::optional<TStatementCache::TLease> nested;
  {
    auto lease = cache_.Get(kRowsFrom);
    lease->bind(":from", 2);
    ASSERT_TRUE(lease->executeStep());
    nested.emplace(std::move(lease));
  }
  EXPECT_EQ(RemainingRows(*nested), (TRows{3}));
  // Ending the nested lease drops its extra statement; the one counted below is the outer lease's.
  nested.reset();
  EXPECT_EQ(RemainingRows(outer), (TRows{2, 3}));
  EXPECT_EQ(Statements(), 1);
}

}  // namespace
