// Reading member rows by columns looked up once per query: any column order or extra columns read the same
// record, days left count from the day the reader was made, and a query without a member column is refused.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "store/member_row_reader.h"
#include "store_fixture.h"

namespace {

// Writes members with known column values and reads them back through TMemberRowReader, using
// SELECTs that shuffle, extend or drop columns. The reader is built from a prepared query and then
// fills one record per step, and Fields turns each record into a tuple so that whole lists compare
// with one equality. Days left is computed, not stored, so InsertMember is handed the number the
// test expects, and one test moves the frozen clock to see which day the count starts from.
constexpr const char* kMemberColumns[] = {
    "id",         "member_no",   "full_name", "phone",     "nfc_qr_code",       "plan_id",        "plan_name",
    "start_date", "expiry_date", "status",    "locker_no", "emergency_contact", "total_checkins", "created_at"};

// A field left out of this tuple would go unchecked by the list comparisons below. days_left is in
// it although the INSERT has no such column.
auto Fields(const TMemberRecord& m) {
  return std::make_tuple(m.id, m.member_no, m.full_name, m.phone, m.nfc_qr_code, m.plan_id, m.plan_name,
                         m.start_date, m.expiry_date, m.status, m.locker_no, m.emergency_contact, m.total_checkins,
                         m.days_left, m.created_at);
}
using TFields = decltype(Fields(TMemberRecord{}));

class MemberRowReaderTest : public StoreTest {
 protected:
  // A member whose every column holds a value no other column holds, so a column read from the wrong
  // place shows.
  TMemberRecord InsertMember(int id, const std::string& expiry_date, int days_left) {
    // Member 3, for example, gets plan id 30, 9 check-ins and texts ending in 3, so the integer
    // columns differ from each other too. Its start date becomes "2024-3", which only has to come
    // back as the same text.
    const std::string tag = std::to_string(id);
    const TMemberRecord member{id,        "GF-" + tag,    "Name " + tag, "0700" + tag, "QR-" + tag,
                               id * 10,   "Plan " + tag,  "2024-" + tag, expiry_date,  "Status " + tag,
                               "L-" + tag, "Kin " + tag,  id * 3,        days_left,    "2025-01-01 08:00:" + tag};
    auto insert = Db().OpenQuery(
        "INSERT INTO members (id, member_no, full_name, phone, nfc_qr_code, plan_id, plan_name, start_date, "
        "expiry_date, status, locker_no, emergency_contact, total_checkins, created_at) VALUES (?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?);");
    // SQLite counts placeholders from 1, and the binds must follow the order of the column list
    // above. days_left is not bound; it lives only in the returned record, as the expected value.
    int at = 1;
    insert.bind(at++, member.id);
    for (const std::string* text : {&member.member_no, &member.full_name, &member.phone, &member.nfc_qr_code}) {
      insert.bind(at++, *text);
    }
    insert.bind(at++, member.plan_id);
    for (const std::string* text : {&member.plan_name, &member.start_date, &member.expiry_date, &member.status,
                                    &member.locker_no, &member.emergency_contact}) {
      insert.bind(at++, *text);
    }
    insert.bind(at++, member.total_checkins);
    insert.bind(at++, member.created_at);
    insert.exec();
    return member;
  }

  // Every row of the query, read with one reader made before the first step.
  std::vector<TFields> ReadAll(const std::string& sql) {
    auto query = Db().OpenQuery(sql);
    const TMemberRowReader reader(query);
    std::vector<TFields> rows;
    // One record serves all rows, so a field that Read did not overwrite would keep the previous
    // row's value and show up in the comparison.
    TMemberRecord member;
    while (query.executeStep()) {
      reader.Read(query, member);
      rows.push_back(Fields(member));
    }
    return rows;
  }
};

TEST_F(MemberRowReaderTest, AnyColumnOrderAndExtraColumnsReadTheSameRecord) {
  // Braced initialisers run left to right, so member 3 is inserted before member 7, matching the
  // ORDER BY id of the queries.
  const std::vector<TFields> expected = {Fields(InsertMember(3, "2025-06-20", 10)),
                                         Fields(InsertMember(7, "2025-06-01", -9))};

  std::vector<TFields> by_name;
  auto all = Db().OpenQuery("SELECT * FROM members ORDER BY id;");
  while (all.executeStep()) {
    TMemberRecord member;
    TGymFitDB::ReadMemberRow(all, member);
    by_name.push_back(Fields(member));
  }
  EXPECT_EQ(by_name, expected);

  // Extra columns in front shift the position of the others, and the second query returns
  // created_at twice with the same value. The LEFT JOIN keeps a member even when no plan has its
  // plan_id.
  const char* queries[] = {
      "SELECT * FROM members ORDER BY id;",
      "SELECT created_at, 1 AS extra, * FROM members ORDER BY id;",
      "SELECT created_at, total_checkins, emergency_contact, locker_no, status, expiry_date, start_date, plan_name, "
      "plan_id, nfc_qr_code, phone, full_name, member_no, id FROM members ORDER BY id;",
      "SELECT 'x' AS plan_title, m.*, 0 AS overdue FROM members m LEFT JOIN plans p ON p.id = m.plan_id "
      "ORDER BY m.id;",
  };
  for (const char* sql : queries) EXPECT_EQ(ReadAll(sql), expected) << sql;
}

TEST_F(MemberRowReaderTest, DaysLeftCountFromTheFrozenDay) {
  struct TCase {
    const char* expiry_date;
    int days_left;
  };
  // The clock stands at 2025-06-10.
  const TCase cases[] = {
      {"2025-06-20", 10},  {"2025-06-11", 1},   {"2025-06-10", 0},          {"2025-06-09", -1},
      {"2024-06-10", -365}, {"2026-01-01", 205}, {"2025-06-15 23:59:59", 5}, {"", 0},
      {"soon", 0},         {"2025-02-30", 0},   {"2025-13-01", 0},          {"20250620", 0},
  };
  // A time after the date adds nothing: 2025-06-15 23:59:59 is 5 days away. Text that is not a
  // real date in the dashed form gives 0, the same as a membership ending today.
  std::vector<TFields> expected;
  int id = 1;
  for (const TCase& c : cases) expected.push_back(Fields(InsertMember(id++, c.expiry_date, c.days_left)));
  EXPECT_EQ(ReadAll("SELECT * FROM members ORDER BY id;"), expected);
}

TEST_F(MemberRowReaderTest, EveryRowOfOneListCountsFromTheDayTheReaderWasMade) {
  InsertMember(1, "2025-06-20", 10);
  InsertMember(2, "2025-06-21", 11);
  auto query = Db().OpenQuery("SELECT * FROM members ORDER BY id;");
  const TMemberRowReader reader(query);
  TMemberRecord member;
  ASSERT_TRUE(query.executeStep());
  reader.Read(query, member);
  EXPECT_EQ(member.days_left, 10);

  TClubClock::Freeze({2025, 6, 11, 0, 0, 1});  // midnight passes in the middle of the list
  ASSERT_TRUE(query.executeStep());
  reader.Read(query, member);
  // 2025-06-21 is 11 days after 10 June, the day this reader keeps; counting from the moved clock
  // would give 10.
  EXPECT_EQ(member.days_left, 11);

  // The query still stands on the second row, so a new reader can read it without another step.
  const TMemberRowReader next_list(query);
  next_list.Read(query, member);
  EXPECT_EQ(member.days_left, 10);
}

TEST_F(MemberRowReaderTest, AQueryWithoutEveryMemberColumnIsRefusedWhenTheReaderIsMade) {
  for (const std::string missing : kMemberColumns) {
    std::string columns;
    for (const std::string column : kMemberColumns) {
      if (column == missing) continue;
      columns += (columns.empty() ? "" : ", ") + column;
    }
    // The missing name comes back with a suffix, such as id_extra for id, so a lookup that matched
    // only the start of a name would wrongly succeed.
    auto query = Db().OpenQuery("SELECT " + columns + ", 1 AS " + missing + "_extra FROM members;");
    // The query is never stepped: the refusal has to come from the constructor, whether or not
    // there are rows.
    EXPECT_THROW(TMemberRowReader{query}, SQLite::Exception) << missing;
  }
}

}  // namespace
