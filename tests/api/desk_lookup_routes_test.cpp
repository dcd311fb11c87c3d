// The desk's lookups over HTTP: the member list, the check-in candidates and the desk panel, their query
// strings (and the 400 for one they cannot read), and their replies next to the state document and the
// check-in route they stand in for.
#include "api_fixture.h"

namespace {

constexpr const char* kBadRequest = R"({"ok":false,"error":"Please check the entered details and try again."})";

class DeskLookups : public ApiTest {
 protected:
  // Checks the content type on every call, so each lookup made through it, refusals included, is
  // held to the same header. The checks are not fatal, since a function that returns a value
  // cannot use ASSERT.
  Json GetJson(const std::string& target, int expected_status = 200) {
    const auto reply = Get(target);
    EXPECT_TRUE(reply) << target;
    if (!reply) return Json();
    EXPECT_EQ(reply->status, expected_status) << target << " answered " << reply->body;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8") << target;
    return BodyJson(reply);
  }
  // Takes the whole reply of Register, not the member object inside it.
  int MemberId(const Json& registration) { return registration["member"]["id"].get<int>(); }
  Json CheckIn(const Json& body, int expected_status = 200) { return PostJson("/api/checkin", body, expected_status); }

  // Keeps the order of the reply, so comparing the result with a list checks the sorting as well
  // as the filtering.
  static std::vector<std::string> Names(const Json& members) {
    std::vector<std::string> names;
    for (const Json& member : members) names.push_back(member["full_name"].get<std::string>());
    return names;
  }
};

TEST_F(DeskLookups, AQueryStringTheRouteCannotReadIsABadRequest) {
  struct Case {
    const char* target;
    int status;
  };
  // The pairs mark the ranges: a member limit of 1 to 500, a desk limit of 1 to 120, a member id
  // from 1, and an offset from 0 up to 2147483647. One unknown word in a status list spoils the
  // whole list, while an empty entry after a trailing comma is ignored. %2B5 is +5 once decoded.
  // Member 7 does not exist, yet the id is readable and so gets 200.
  const Case cases[] = {
      {"/api/members?offset=abc", 400},
      {"/api/members?offset=-1", 400},
      {"/api/members?offset=1.5", 400},
      {"/api/members?offset=99999999999", 400},
      {"/api/members?limit=0", 400},
      {"/api/members?limit=501", 400},
      {"/api/members?limit=ten", 400},
      {"/api/members?sort=oldest", 400},
      {"/api/members?status=Cancelled", 400},
      {"/api/members?status=Active,Gone", 400},
      {"/api/desk?limit=0", 400},
      {"/api/desk?limit=121", 400},
      {"/api/desk?limit=x", 400},
      {"/api/desk?member_id=abc", 400},
      {"/api/desk?member_id=0", 400},
      // The edges that are readable, blanks that mean the default, and lenient spelling.
      {"/api/members?limit=500&offset=0", 200},
      {"/api/members?limit=1&offset=2147483647", 200},
      {"/api/members?offset=&limit=&sort=&status=&q=", 200},
      {"/api/members?sort=%20Name%20&status=%20active%20,FROZEN,", 200},
      {"/api/members?limit=%2B5", 200},
      {"/api/desk?limit=120&member_id=7", 200},
      {"/api/desk?limit=1&member_id=", 200},
      {"/api/checkin-candidates", 200},
  };
  for (const Case& c : cases) {
    const auto reply = Get(c.target);
    ASSERT_TRUE(reply) << c.target;
    EXPECT_EQ(reply->status, c.status) << c.target << " answered " << reply->body;
    if (c.status == 400) {
      EXPECT_EQ(reply->body, kBadRequest) << c.target;
    }
  }
}

TEST_F(DeskLookups, TheMemberListPagesFiltersAndCountsWithTheStateDocumentsMemberObjects) {
  // One member is set up for each status. On the pinned day the three-day plan ends on 2025-06-13,
  // and Dan's thirty days from 2025-01-01 ended on 2025-01-31.
  const int month = AddPlan("Monthly", "Membership", 30, 2500);
  const int days3 = AddPlan("Three Days", "Membership", 3, 300);
  Register("Ann Wanjala", month);
  Register("bob Kariuki", days3);  // Expiring
  const Json carol = Register("Carol Wanjiru", month);
  Register("Dan Ouma", month, "2025-01-01");  // Expired
  PostJson("/api/renew", {{"member_id", MemberId(carol)}, {"action", "freeze"}});

  const Json all = GetJson("/api/members");
  EXPECT_EQ(KeysOf(all), (std::vector<std::string>{"ok", "total", "offset", "limit", "counts", "members"}));
  EXPECT_EQ(all["counts"], (Json{{"all", 4}, {"Active", 1}, {"Expiring", 1}, {"Expired", 1}, {"Frozen", 1}}));
  EXPECT_EQ(KeysOf(all["counts"]), (std::vector<std::string>{"all", "Active", "Expiring", "Expired", "Frozen"}));
  EXPECT_EQ(all["total"], 4);
  EXPECT_EQ(all["offset"], 0);
  EXPECT_EQ(all["limit"], 50);
  // Newest first, each member exactly the object the state document lists.
  EXPECT_EQ(all["members"], State()["members"]);

  struct Case {
    const char* query;
    int total;
    std::vector<std::string> names;
  };
  // The total counts the matches before paging: offset=3 returns one name and offset=4 none, and
  // both still report 4. Text is matched without regard to case, against names, member numbers,
  // codes and phones. In the expiry order Ann and Carol both end on 2025-07-10, and the tie keeps
  // the order they registered in. The order of the words in a status list has no effect on the
  // order of the rows.
  const Case cases[] = {
      {"q=WAN", 2, {"Carol Wanjiru", "Ann Wanjala"}},
      {"q=wan&status=Frozen", 1, {"Carol Wanjiru"}},
      {"q=%20wan%20&status=active,frozen&sort=name", 2, {"Ann Wanjala", "Carol Wanjiru"}},
      {"q=ann%20w", 1, {"Ann Wanjala"}},
      {"q=gf-1002", 1, {"bob Kariuki"}},
      {"q=QR-GF-1004", 1, {"Dan Ouma"}},
      {"q=0700111", 4, {"Dan Ouma", "Carol Wanjiru", "bob Kariuki", "Ann Wanjala"}},
      {"sort=name", 4, {"Ann Wanjala", "bob Kariuki", "Carol Wanjiru", "Dan Ouma"}},
      {"sort=expiry", 4, {"Dan Ouma", "bob Kariuki", "Ann Wanjala", "Carol Wanjiru"}},
      {"sort=number&offset=1&limit=2", 4, {"bob Kariuki", "Carol Wanjiru"}},
      {"sort=newest&offset=3", 4, {"Ann Wanjala"}},
      {"offset=4", 4, {}},
      {"status=Expired,Expiring&sort=number", 2, {"bob Kariuki", "Dan Ouma"}},
  };
  for (const Case& c : cases) {
    const Json page = GetJson(std::string("/api/members?") + c.query);
    EXPECT_EQ(page["total"], c.total) << c.query;
    EXPECT_EQ(Names(page["members"]), c.names) << c.query;
  }
  // "wan" matches Ann, who is active, and Carol, who is frozen. The Expired filter then leaves
  // nobody, so the total is 0 while the counts still add up to 2.
  const Json wan = GetJson("/api/members?q=wan&status=Expired&offset=1&limit=3");
  // The counts follow the text alone, so each filter shows what it would give.
  EXPECT_EQ(wan["counts"], (Json{{"all", 2}, {"Active", 1}, {"Expiring", 0}, {"Expired", 0}, {"Frozen", 1}}));
  EXPECT_EQ(wan["total"], 0);
  EXPECT_EQ(wan["offset"], 1);
  EXPECT_EQ(wan["limit"], 3);
}

// Whatever the desk typed, the chooser's first member is the one POST /api/checkin takes for the same text,
// and a member picked further down is checked in by id.
TEST_F(DeskLookups, TheFirstCandidateIsTheMemberTheCheckInTakes) {
  const int month = AddPlan("Monthly", "Membership", 30, 2500);
  // The order matters: member numbers start at GF-1001, so GF-1003 is Joy and GF-1004 is Faith,
  // and the first Grace is Akinyi.
  for (const char* name : {"Grace Akinyi", "Grace Achieng", "Joy Atieno", "Faith Akinyi"}) Register(name, month);
  struct Case {
    const char* query;
    bool exact;
    int total;
  };
  const Case cases[] = {
      {"gf-1003", true, 1},
      {"qr-gf-1004", true, 1},
      {"0700111222", true, 1},  // everyone's phone: the exact pass takes one member, as the check-in does
      {"grace", false, 2},
      {" AKINYI ", false, 2},
      {"a", false, 4},
      {"nobody", false, 0},
  };
  for (const Case& c : cases) {
    // Passed as parameters so that the client encodes the spaces around AKINYI.
    httplib::Params params{{"query", c.query}};
    const auto reply = Client().Get("/api/checkin-candidates", params, httplib::Headers{});
    ASSERT_TRUE(reply) << c.query;
    ASSERT_EQ(reply->status, 200) << c.query;
    const Json candidates = BodyJson(reply);
    EXPECT_EQ(KeysOf(candidates), (std::vector<std::string>{"ok", "exact", "total", "members"})) << c.query;
    EXPECT_EQ(candidates["exact"], c.exact) << c.query;
    EXPECT_EQ(candidates["total"], c.total) << c.query;
    ASSERT_EQ(candidates["members"].size(), static_cast<std::size_t>(c.total)) << c.query;

    // The candidates must be fetched before this call, because a granted check-in raises the
    // member's visit count. Text that matches nobody is an empty list in the chooser but a 404
    // here.
    const Json checkin = CheckIn({{"query", c.query}}, c.total > 0 ? 200 : 404);
    if (c.total > 0) {
      EXPECT_EQ(checkin["member"]["id"], candidates["members"][0]["id"]) << c.query;
      // Apart from the visit just counted, the member as the check-in saw it.
      Json listed = candidates["members"][0];
      listed["total_checkins"] = listed["total_checkins"].get<int>() + 1;
      EXPECT_EQ(checkin["member"], listed) << c.query;
    }
  }

  // Checking in by the text "grace" would take the first of the two, so choosing the second one
  // shows that the id decides.
  const Json graces = GetJson("/api/checkin-candidates?query=grace");
  const Json picked = graces["members"][1];
  const Json checkin = CheckIn({{"member_id", picked["id"]}, {"method", "Search"}});
  EXPECT_EQ(checkin["member"]["full_name"], "Grace Achieng");
  EXPECT_EQ(checkin["checkin"]["method"], "Search");

  // A blank query lists nobody, although an empty text is contained in every name.
  EXPECT_EQ(GetJson("/api/checkin-candidates?query=%20%20"),
            (Json{{"ok", true}, {"exact", false}, {"total", 0}, {"members", Json::array()}}));
}

// The total goes on counting past the ten listed. Kevin 9 in the last place also rules out sorting
// by name, which would put Kevin 10 and Kevin 11 ahead of Kevin 2.
TEST_F(DeskLookups, ManyMatchesAreCountedAndTheFirstTenListedOldestFirst) {
  const int month = AddPlan("Monthly", "Membership", 30, 2500);
  for (int i = 0; i < 12; ++i) Register("Kevin " + std::to_string(i), month);
  const Json candidates = GetJson("/api/checkin-candidates?query=kevin");
  EXPECT_EQ(candidates["total"], 12);
  ASSERT_EQ(candidates["members"].size(), 10u);
  EXPECT_EQ(candidates["members"][0]["full_name"], "Kevin 0");
  EXPECT_EQ(candidates["members"][9]["full_name"], "Kevin 9");
}

TEST_F(DeskLookups, TheDeskPanelShowsTodaysFiguresAndOneMembersVisits) {
  const int month = AddPlan("Monthly", "Membership", 30, 2500.25);
  const int amy = MemberId(Register("Amy", month));
  const int ben = MemberId(Register("Ben", month));
  // Amy's visits come first on purpose. The latest twelve check-ins are then the visitor, Ben's
  // seven and only four of Amy's, so five visits for her cannot come from filtering that list.
  for (int i = 0; i < 6; ++i) CheckIn({{"member_id", amy}});
  for (int i = 0; i < 7; ++i) CheckIn({{"member_id", ben}});
  CheckIn({{"walk_in", true}, {"guest_name", "Visitor"}});  // a 500.00 day pass

  const Json desk = GetJson("/api/desk?member_id=" + std::to_string(amy));
  EXPECT_EQ(KeysOf(desk), (std::vector<std::string>{"ok", "checkins_today", "revenue_today", "checkins",
                                                    "member_checkins_today"}));
  // 6 + 7 + 1 check-ins make 14. Revenue is two registrations at 2500.25 plus the day pass:
  // 5000.50 + 500 = 5500.50.
  EXPECT_EQ(desk["checkins_today"], 14);
  EXPECT_EQ(desk["revenue_today"], 5500.5);
  // The latest twelve, each exactly as the state document lists it.
  const Json state_checkins = State()["checkins"];
  // Twelve is what the panel gives when no limit is sent.
  ASSERT_EQ(desk["checkins"].size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(desk["checkins"][i], state_checkins[i]) << i;
  // Five of Amy's six, newest first.
  const Json& visits = desk["member_checkins_today"];
  ASSERT_EQ(visits.size(), 5u);
  for (std::size_t i = 0; i < visits.size(); ++i) {
    EXPECT_EQ(visits[i]["member_id"], amy) << i;
    if (i > 0) {
      // Ids grow with each check-in, so falling ids mean newest first.
      EXPECT_LT(visits[i]["id"].get<int>(), visits[i - 1]["id"].get<int>()) << i;
    }
  }

  // Without a member_id the visits key is left out altogether, whereas an id that matches nobody
  // gives an empty array.
  const Json short_desk = GetJson("/api/desk?limit=2");
  EXPECT_EQ(KeysOf(short_desk), (std::vector<std::string>{"ok", "checkins_today", "revenue_today", "checkins"}));
  EXPECT_EQ(short_desk["checkins"][0]["member_name"], "Visitor");
  EXPECT_EQ(short_desk["checkins"][1]["member_id"], ben);
  EXPECT_EQ(GetJson("/api/desk?limit=1&member_id=999")["member_checkins_today"], Json::array());
}

}  // namespace
