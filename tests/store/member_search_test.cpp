// The member list's search, status filter and counts, orders and paging; the check-in chooser's candidates
// against the check-in's own pick; and the desk panel's figures, read through the day indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/desk_queries.h"
#include "store_fixture.h"

namespace {

// Checks the member list, the check-in chooser and the desk panel against a small club whose
// results can be worked out by hand. MemberSearchTest inserts the seed rows straight into the
// table, so stored statuses can be out of date, then compares member numbers, totals and status
// counts from SearchMembers, and the chooser's candidates with what FindMember picks.
// DeskSnapshotTest goes through registration and check-in instead, moving the frozen clock to
// place visits on different days before reading one snapshot. The last test looks at SQLite's
// query plans, not at results.
struct TSeedMember {
  const char* member_no;
  const char* full_name;
  const char* phone;
  const char* expiry;
  const char* status;  // what is stored; the search brings it up to date (a frozen member stays frozen)
};

// Today is 2025-06-10 and the first-run alert window is a week.
const TSeedMember kClub[] = {
    {"GF-1001", "Wanjiru Kamau", "0722000111", "2025-09-01", "Active"},
    {"GF-1002", "peter otieno", "0733000222", "2025-06-12", "Active"},     // becomes Expiring
    {"gf-1003", "Amina Wanjiku", "0722000333", "2025-05-01", "Active"},    // becomes Expired
    {"GF-1004", "Brian Mwangi", "0711000444", "2025-08-01", "Frozen"},
    {"GF-1005", "ESTHER NJERI", "0700000555", "2025-06-15", "Expiring"},
    {"GF-1006", "Promo 50% Off", "0700000666", "2025-12-31", "Active"},
};

class MemberSearchTest : public StoreTest {
 protected:
  // The base fixture comes first because Add needs its database. Seeding in array order makes ids
  // rise from GF-1001 to GF-1006, which the newest-first and oldest-first expectations rely on.
  void SetUp() override {
    StoreTest::SetUp();
    for (const TSeedMember& member : kClub) Add(member);
  }

  // Inserting directly keeps the status and the letter case exactly as given, so a lapsed member
  // can be stored as Active. The code is the number with QR- in front, so text that matches a
  // number matches the code as well.
  int Add(const TSeedMember& member) {
    auto insert = Db().OpenQuery(
        "INSERT INTO members (member_no, full_name, phone, nfc_qr_code, plan_id, plan_name, start_date, "
        "expiry_date, status, created_at) VALUES (:no, :name, :phone, :code, 1, 'Monthly', '2025-01-01', :exp, "
        ":st, '2025-01-01 08:00:00');");
    insert.bind(":no", member.member_no);
    insert.bind(":name", member.full_name);
    insert.bind(":phone", member.phone);
    insert.bind(":code", std::string("QR-") + member.member_no);
    insert.bind(":exp", member.expiry);
    insert.bind(":st", member.status);
    insert.exec();
    return Db().LastInsertId();
  }

  TMemberSearchResult Search(const TMemberSearchRequest& request) {
    TMemberSearchResult result;
    Db().SearchMembers(request, result);
    return result;
  }

  // Numbers are returned as stored, so gf-1003 stays in lower case in the expected lists.
  static std::vector<std::string> Numbers(const std::vector<TMemberRecord>& members) {
    std::vector<std::string> numbers;
    for (const TMemberRecord& member : members) numbers.push_back(member.member_no);
    return numbers;
  }
};

// Outer spaces are dropped and inner ones kept: "  esther nj " finds ESTHER NJERI, and a text of
// spaces alone lists everyone. If the underscore worked as a wildcard, GF_1001 would find GF-1001
// instead of nobody.
TEST_F(MemberSearchTest, TextIsFoundInNameNumberCodeOrPhoneIgnoringCase) {
  struct Case {
    const char* text;
    std::vector<std::string> found;  // newest first
  };
  const Case cases[] = {
      {"", {"GF-1006", "GF-1005", "GF-1004", "gf-1003", "GF-1002", "GF-1001"}},
      {"   ", {"GF-1006", "GF-1005", "GF-1004", "gf-1003", "GF-1002", "GF-1001"}},
      {"WANJ", {"gf-1003", "GF-1001"}},
      {"  esther nj ", {"GF-1005"}},
      {"Peter Otieno", {"GF-1002"}},
      {"gf-1003", {"gf-1003"}},
      {"GF-1003", {"gf-1003"}},
      {"qr-gf-1004", {"GF-1004"}},
      {"0722", {"gf-1003", "GF-1001"}},
      {"000555", {"GF-1005"}},
      // Typed wildcards are plain text here.
      {"50%", {"GF-1006"}},
      {"%", {"GF-1006"}},
      {"_", {}},
      {"GF_1001", {}},
      {"nobody", {}},
  };
  for (const Case& c : cases) {
    TMemberSearchRequest request;
    request.text = c.text;
    const TMemberSearchResult result = Search(request);
    EXPECT_EQ(Numbers(result.members), c.found) << "'" << c.text << "'";
    // With no status filter, the filtered total and the count over the text alone must be equal.
    EXPECT_EQ(result.total, static_cast<int>(c.found.size())) << "'" << c.text << "'";
    EXPECT_EQ(result.all, static_cast<int>(c.found.size())) << "'" << c.text << "'";
  }
}

// On 2025-06-10, GF-1002 has two days left and turns Expiring, while gf-1003 lapsed on 1 May and
// turns Expired. That leaves two Active, two Expiring, one Expired and one Frozen, although four
// rows were stored as Active.
TEST_F(MemberSearchTest, StatusesAreBroughtUpToDateBeforeTheyAreFilteredAndCounted) {
  struct Case {
    const char* text;
    std::vector<std::string> statuses;
    std::vector<std::string> found;
    int all;
    std::array<int, 4> by_status;  // Active, Expiring, Expired, Frozen over the text alone
  };
  const Case cases[] = {
      {"", {}, {"GF-1006", "GF-1005", "GF-1004", "gf-1003", "GF-1002", "GF-1001"}, 6, {2, 2, 1, 1}},
      {"", {"Expiring"}, {"GF-1005", "GF-1002"}, 6, {2, 2, 1, 1}},
      {"", {"Expired", "Frozen"}, {"GF-1004", "gf-1003"}, 6, {2, 2, 1, 1}},
      {"wanj", {"Expired"}, {"gf-1003"}, 2, {1, 0, 1, 0}},
      {"wanj", {"Frozen"}, {}, 2, {1, 0, 1, 0}},
      {"nobody", {"Active"}, {}, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TMemberSearchRequest request;
    request.text = c.text;
    // Several statuses widen the list, so Expired with Frozen returns members of both; an empty
    // list filters nothing.
    request.statuses = c.statuses;
    const TMemberSearchResult result = Search(request);
    const std::string label = std::string("'") + c.text + "' " + std::to_string(c.statuses.size()) + " statuses";
    EXPECT_EQ(Numbers(result.members), c.found) << label;
    EXPECT_EQ(result.total, static_cast<int>(c.found.size())) << label;
    // all and by_status ignore the status filter: "wanj" with Frozen lists nobody, yet still
    // reports two matches, one Active and one Expired.
    EXPECT_EQ(result.all, c.all) << label;
    EXPECT_EQ(result.by_status, c.by_status) << label;
  }
  // The refresh is written, not only counted: the stored rows say so too.
  TMemberRecord lapsed;
  // This row was seeded as Active, so Expired can only come from the refresh.
  ASSERT_TRUE(Db().FindMember("gf-1003", lapsed));
  EXPECT_EQ(lapsed.status, "Expired");
}

// In plain byte order "peter otieno" would sort after "Wanjiru Kamau", and gf-1003 after every GF-
// number. Equal keys fall back to the lower id: GF-1001 comes before GF-0999 by name, and GF-1002
// before GF-0999 by expiry.
TEST_F(MemberSearchTest, EachOrderIgnoresLetterCaseAndBreaksTiesByAge) {
  // Ties: the same name in another letter case, and the same expiry date.
  const int twin = Add({"GF-0999", "wanjiru kamau", "0799000999", "2025-06-12", "Active"});
  // The added member has the lowest number but must have the highest id, otherwise the tie cases
  // would not tell age from number.
  ASSERT_GT(twin, 6);
  struct Case {
    TMemberSort sort;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {TMemberSort::Newest, {"GF-0999", "GF-1006", "GF-1005", "GF-1004", "gf-1003", "GF-1002", "GF-1001"}},
      {TMemberSort::Name, {"gf-1003", "GF-1004", "GF-1005", "GF-1002", "GF-1006", "GF-1001", "GF-0999"}},
      {TMemberSort::Expiry, {"gf-1003", "GF-1002", "GF-0999", "GF-1005", "GF-1004", "GF-1001", "GF-1006"}},
      {TMemberSort::Number, {"GF-0999", "GF-1001", "GF-1002", "gf-1003", "GF-1004", "GF-1005", "GF-1006"}},
  };
  for (const Case& c : cases) {
    TMemberSearchRequest request;
    request.sort = c.sort;
    EXPECT_EQ(Numbers(Search(request).members), c.order) << static_cast<int>(c.sort);
  }
}

// Offset 4 with limit 50 returns the two members that remain, and an offset at or past the end
// gives an empty page instead of an error. The total stays 6 each time.
TEST_F(MemberSearchTest, PagesAreSlicesOfTheWholeOrderAndTheTotalStays) {
  struct Case {
    int offset;
    int limit;
    std::vector<std::string> page;
  };
  const Case cases[] = {
      {0, 2, {"GF-1001", "GF-1002"}},
      {2, 2, {"gf-1003", "GF-1004"}},
      {4, 50, {"GF-1005", "GF-1006"}},
      {5, 1, {"GF-1006"}},
      {6, 10, {}},
      {600, 10, {}},
  };
  for (const Case& c : cases) {
    TMemberSearchRequest request;
    request.sort = TMemberSort::Number;
    request.offset = c.offset;
    request.limit = c.limit;
    const TMemberSearchResult result = Search(request);
    EXPECT_EQ(Numbers(result.members), c.page) << c.offset << "+" << c.limit;
    EXPECT_EQ(result.total, 6) << c.offset << "+" << c.limit;
  }
}

TEST_F(MemberSearchTest, ListedMembersAreWholeRecordsWithTheirDaysLeft) {
  TMemberSearchRequest request;
  request.text = "GF-1002";
  const TMemberSearchResult result = Search(request);
  // Stops the test here if the search found nothing, since the next lines index the first member.
  ASSERT_EQ(result.members.size(), 1u);
  TMemberRecord stored;
  ASSERT_TRUE(Db().GetMember(result.members[0].id, stored));
  const TMemberRecord& listed = result.members[0];
  EXPECT_EQ(listed.full_name, stored.full_name);
  EXPECT_EQ(listed.phone, stored.phone);
  EXPECT_EQ(listed.nfc_qr_code, "QR-GF-1002");
  // Seeded as Active with an expiry of 2025-06-12, so both the refreshed status and the two days
  // left have to reach the listed record.
  EXPECT_EQ(listed.status, "Expiring");
  EXPECT_EQ(listed.days_left, 2);
  EXPECT_EQ(listed.created_at, stored.created_at);
}

// The chooser and the check-in read the same lookup: whatever the desk types, the first candidate is the
// member the check-in takes, and no candidates means the check-in finds nobody.
TEST_F(MemberSearchTest, CandidatesAgreeWithTheCheckInsOwnLookup) {
  // Two members share a phone; the exact pass takes one of them, never offers both.
  Add({"GF-1007", "Shared Phone", "0722000111", "2025-09-01", "Active"});
  // exact tells whether the whole code matched a member; only without such a match does a part of
  // the text count. 0722000111 is held by GF-1001 and GF-1007 but gives one exact candidate, while
  // 0722 gives three partial ones, those two and gf-1003.
  struct Case {
    const char* code;
    bool exact;
    int total;
  };
  const Case cases[] = {
      {"gf-1001", true, 1},
      {"  QR-GF-1004 ", true, 1},
      {"GF-1003", true, 1},
      {"0722000111", true, 1},
      {"0722", false, 3},
      {"wanj", false, 2},
      {"000", false, 7},
      // Wildcards stay wildcards, as in the check-in.
      {"gf_100", false, 7},
      {"50%", false, 1},
      {"nobody", false, 0},
      {"   ", false, 0},
  };
  for (const Case& c : cases) {
    TCheckinCandidates candidates;
    // The limit of 10 is above the largest total, 7, so the list size and the total must agree
    // here.
    Db().FindCheckinCandidates(c.code, 10, candidates);
    EXPECT_EQ(candidates.exact, c.exact) << c.code;
    EXPECT_EQ(candidates.total, c.total) << c.code;
    EXPECT_EQ(candidates.members.size(), static_cast<std::size_t>(c.total)) << c.code;
    TMemberRecord picked;
    const bool found = Db().FindMember(c.code, picked);
    EXPECT_EQ(found, c.total > 0) << c.code;
    // Without the check for an empty list, a disagreement between the two lookups would index past
    // its end instead of just failing.
    if (found && !candidates.members.empty()) {
      EXPECT_EQ(candidates.members[0].id, picked.id) << c.code;
    }
    // Candidates run from the lowest id up, which puts the member the check-in takes first.
    EXPECT_TRUE(std::is_sorted(candidates.members.begin(), candidates.members.end(),
                               [](const TMemberRecord& a, const TMemberRecord& b) { return a.id < b.id; }))
        << c.code;
  }
}

// Six numbers contain "gf-" in either letter case; the limit of 4 cuts the list after the lowest
// ids but not the total.
TEST_F(MemberSearchTest, CandidatesBeyondTheShownFewAreCountedNotListed) {
  TCheckinCandidates candidates;
  Db().FindCheckinCandidates("gf-", 4, candidates);
  EXPECT_FALSE(candidates.exact);
  EXPECT_EQ(candidates.total, 6);
  ASSERT_EQ(candidates.members.size(), 4u);
  EXPECT_EQ(candidates.members[0].member_no, "GF-1001");
  EXPECT_EQ(candidates.members[3].member_no, "GF-1004");
}

class DeskSnapshotTest : public StoreTest {
 protected:
  // Registering takes a payment for the plan, so two Monthly payments exist before any test body
  // runs. Tests that look at revenue must account for them.
  void SetUp() override {
    StoreTest::SetUp();
    const int plan = AddPlan("Monthly", "Membership", 30, 1000.004);
    amy_ = Register("Amy", plan).id;
    ben_ = Register("Ben", plan).id;
  }
  // A failed ASSERT in a helper returns only from the helper; the test is marked as failed but
  // carries on.
  void CheckIn(int member_id) {
    TCheckinOutcome outcome;
    ASSERT_TRUE(Db().CheckInMember({member_id, "", "search", false, "", "", "", ""}, outcome));
  }
  // Member id 0 marks a visit without a member, which is how it appears in the latest list.
  void WalkIn() {
    TCheckinOutcome outcome;
    ASSERT_TRUE(Db().CheckInMember({0, "", "walk-in", true, "Guest", "Cash", "", ""}, outcome));
  }
  // The fixed 5 caps the visits listed for the chosen member, apart from the limit on the latest
  // list.
  TDeskSnapshot Desk(int latest, int member_id) {
    TDeskSnapshot desk;
    Db().ReadDeskSnapshot(latest, member_id, 5, desk);
    return desk;
  }
  static std::vector<int> MemberIds(const std::vector<TCheckinRecord>& checkins) {
    std::vector<int> ids;
    for (const TCheckinRecord& checkin : checkins) ids.push_back(checkin.member_id);
    return ids;
  }

  int amy_ = 0;
  int ben_ = 0;
};

TEST_F(DeskSnapshotTest, TodaysFiguresLeaveEarlierDaysOut) {
  // Yesterday: both registrations' payments were taken then, plus visits of each member.
  TClubClock::Freeze({2025, 6, 9, 18, 0, 0});
  CheckIn(amy_);
  CheckIn(ben_);
  // Back to the fixture's day, so the two visits above now belong to yesterday. Seven visits by
  // Amy, one by Ben and one walk-in make the nine counted below.
  TClubClock::Freeze(kToday);
  for (int i = 0; i < 7; ++i) CheckIn(amy_);
  CheckIn(ben_);
  WalkIn();  // a 500.00 day pass today
  Exec("INSERT INTO payments (receipt_no, member_id, member_name, item_name, category, amount, payment_method, "
       "created_at) VALUES ('X-1', 0, 'Guest', 'Water', 'Supplement', 0.004, 'Cash', '2025-06-10 10:00:00'), "
       "('X-2', 0, 'Guest', 'Water', 'Supplement', 0.002, 'Cash', '2025-06-10 11:00:00');");
  // The registrations were paid on the fixture's day; moving them back a day keeps both plan
  // prices out of today's revenue.
  Exec("UPDATE payments SET created_at = '2025-06-09 08:00:00' WHERE item_name = 'Monthly';");

  const TDeskSnapshot desk = Desk(3, amy_);
  EXPECT_EQ(desk.checkins_today, 9);
  // 500 + 0.004 + 0.002 is 500.006, which rounds to 500.01. Rounding each payment first would lose
  // both small amounts and give 500.00.
  EXPECT_DOUBLE_EQ(desk.revenue_today, 500.01);
  EXPECT_EQ(MemberIds(desk.latest), (std::vector<int>{0, ben_, amy_}));
  EXPECT_GT(desk.latest[0].id, desk.latest[1].id);
  // At most five of Amy's seven visits today, newest first, and none of yesterday's.
  ASSERT_EQ(desk.member_today.size(), 5u);
  for (std::size_t i = 0; i < desk.member_today.size(); ++i) {
    EXPECT_EQ(desk.member_today[i].member_id, amy_);
    EXPECT_EQ(desk.member_today[i].checkin_time.substr(0, 10), "2025-06-10");
    if (i > 0) {
      EXPECT_LT(desk.member_today[i].id, desk.member_today[i - 1].id);
    }
  }
  EXPECT_EQ(MemberIds(Desk(3, ben_).member_today), (std::vector<int>{ben_}));
  // Member 0 means nobody is chosen, so the walk-in stored under id 0 must not be listed as that
  // member's visit.
  EXPECT_TRUE(Desk(3, 0).member_today.empty());
}

// The visit falls on 9 June, the registration payments on the fixture's day and the reading on 11
// June, so neither figure has anything to count. The latest list has no day limit and still shows
// Amy.
TEST_F(DeskSnapshotTest, AQuietDayHasNoFiguresAndTheLatestListStillShowsEarlierVisits) {
  TClubClock::Freeze({2025, 6, 9, 18, 0, 0});
  CheckIn(amy_);
  TClubClock::Freeze({2025, 6, 11, 8, 0, 0});
  const TDeskSnapshot desk = Desk(12, amy_);
  EXPECT_EQ(desk.checkins_today, 0);
  EXPECT_DOUBLE_EQ(desk.revenue_today, 0);
  EXPECT_EQ(MemberIds(desk.latest), (std::vector<int>{amy_}));
  EXPECT_TRUE(desk.member_today.empty());
}

// Today's rows come from the day indexes, and the latest list stops at its limit: a busy club's years of
// check-ins and payments are never read through.
TEST_F(DeskSnapshotTest, EveryDeskQueryReadsAnIndexRangeOrStopsAtItsLimit) {
  const auto plan_of = [this](const char* sql) {
    auto explain = Db().OpenQuery(std::string("EXPLAIN QUERY PLAN ") + sql);
    std::string plan;
    while (explain.executeStep()) plan += explain.getColumn("detail").getString() + "\n";
    return plan;
  };
  // In SQLite's plan text SEARCH means a subset of rows reached through an index or key, SCAN a
  // walk through all of them, and TEMP B-TREE a separate sort or grouping step. A plan passes only
  // with the first, the named index and neither of the others.
  const auto searches = [](const std::string& plan, const char* index) {
    return plan.find("SEARCH") != std::string::npos && plan.find(index) != std::string::npos &&
           plan.find("SCAN") == std::string::npos && plan.find("TEMP B-TREE") == std::string::npos;
  };
  for (const char* sql : {kDeskCheckinsTodayCount, kDeskMemberCheckinsToday}) {
    EXPECT_TRUE(searches(plan_of(sql), "idx_checkins_day")) << sql << "\n" << plan_of(sql);
  }
  EXPECT_TRUE(searches(plan_of(kDeskRevenueToday), "idx_payments_day")) << plan_of(kDeskRevenueToday);
  // A SCAN is allowed here, since a walk in index or key order can stop at the limit. A sort step
  // could not, because it must read every row before returning the first.
  const std::string latest = plan_of(kDeskLatestCheckins);
  EXPECT_EQ(latest.find("TEMP B-TREE"), std::string::npos) << latest;
}

}  // namespace
