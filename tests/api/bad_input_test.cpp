// Bodies built to hurt the server: nesting deep enough to exhaust a stack, numbers the club's records cannot
// hold, and lists or objects where one value belongs. Each is refused without writing anything, and the
// server goes on answering.
#include <string>
#include <vector>

#include "api_fixture.h"

namespace {

// Compared byte for byte with the reply, so key order and spacing count as well as the wording.
constexpr const char* kBadBody = R"({"ok":false,"error":"Please check the entered details and try again."})";

// `levels` arrays, one inside the other.
std::string NestedArrays(int levels) {
  // NestedArrays(2) gives [[]]. The brackets balance, so the text is valid JSON and only its depth
  // can get it refused.
  return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// Puts a real plan, supplement and trainer in the club first, so that a case naming one of them is
// refused for its bad value and not for an unknown id.
class BadInput : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    plan_ = AddPlan("Monthly Gym", "Membership", 30, 2500);
    shake_ = AddPlan("Protein Shake", "Supplement", 0, 350, 10);
    trainer_ = AddTrainer("Coach Otieno");
  }
  // The ids are text because the bodies are spliced together as raw JSON: a Json value could not
  // carry a number such as 1e999 or the broken shapes to the server unchanged.
  std::string Plan() const { return std::to_string(plan_); }
  std::string Shake() const { return std::to_string(shake_); }
  std::string Trainer() const { return std::to_string(trainer_); }

  int plan_ = 0;
  int shake_ = 0;
  int trainer_ = 0;
};

// One snapshot of the state is taken before the loop and every case is compared with it, so a
// write by any case shows up at that case. The pinned clock keeps the document from changing by
// itself between requests.
TEST_F(BadInput, EachIsRefusedWith400AndLeavesTheClubAsItWas) {
  struct Case {
    const char* what;
    std::string path;
    std::string body;
  };
  // The numbers sit just past different limits. 1e999 does not fit in a double, while 1e308 does
  // and needs a range check. 3e9 is above 2147483647, the largest 32-bit integer, and 4294967297
  // cut to 32 bits would become 1, a believable quantity. For depth, the body's own object is one
  // level, so 32 arrays inside it make 33.
  const std::vector<Case> cases = {
      // Too deep to read.
      {"30,000 nested arrays", "/api/member",
       R"({"full_name":"Deep","plan_id":)" + Plan() + R"(,"x":)" + NestedArrays(30'000) + "}"},
      {"100,000 nested arrays in the settings", "/api/settings",
       R"({"tagline":"Deep","x":)" + NestedArrays(100'000) + "}"},
      {"one level past the limit", "/api/plan", R"({"name":"Deep","x":)" + NestedArrays(32) + "}"},
      // Numbers the records cannot hold.
      {"price 1e308", "/api/plan", R"({"name":"Gold","price":1e308})"},
      {"price 1e999", "/api/plan", R"({"name":"Gold","price":1e999})"},
      {"price -1e999", "/api/plan", R"({"name":"Gold","price":-1e999})"},
      {"price inf as text", "/api/plan", R"({"name":"Gold","price":"inf"})"},
      {"price nan as text", "/api/plan", R"({"name":"Gold","price":"nan"})"},
      {"price a cent over the ceiling", "/api/plan", R"({"name":"Gold","price":1000000000.01})"},
      {"stock beyond 32 bits", "/api/plan", R"({"name":"Bar","category":"Supplement","stock_qty":3e9})"},
      {"PT fee 1e10", "/api/pt-session",
       R"({"trainer_id":)" + Trainer() + R"(,"member_name":"Ann","session_date":"2025-06-12","fee":1e10})"},
      {"quantity -5e9", "/api/supplement-sale", R"({"plan_id":)" + Shake() + R"(,"qty":-5e9})"},
      {"quantity 2^32 + 1", "/api/supplement-sale", R"({"plan_id":)" + Shake() + R"(,"qty":4294967297})"},
      {"plan_id 3e9", "/api/member", R"({"full_name":"Ann","plan_id":3e9})"},
      {"plan_id 9999999999 as text", "/api/member", R"({"full_name":"Ann","plan_id":"9999999999"})"},
      {"member_id -5000000000 as text", "/api/renew", R"({"member_id":"-5000000000","plan_id":)" + Plan() + "}"},
      {"commission 1e999", "/api/trainer", R"({"full_name":"Greedy","commission_pct":1e999})"},
      {"alert days 1e20", "/api/settings", R"({"expiry_alert_days":1e20})"},
      // A list or an object where one value belongs.
      {"a list for full_name", "/api/member", R"({"full_name":["Ann"],"plan_id":)" + Plan() + "}"},
      {"an object for the code", "/api/checkin", R"({"query":{"code":"QR-GF-1001"}})"},
      {"a list for the walk-in flag", "/api/checkin", R"({"walk_in":[true],"guest_name":"Guest"})"},
      {"an object for the price", "/api/plan", R"({"name":"Gold","price":{"amount":10}})"},
      {"a list for the logo", "/api/settings", R"({"logo_data_uri":["data:image/png;base64,AA=="]})"},
      {"an object for the preset", "/api/preset", R"({"preset":{"name":"boutique_studio"}})"},
  };
  const std::string before = Get("/api/state")->body;
  for (const Case& c : cases) {
    const auto reply = Post(c.path, c.body);
    // Fatal, because the lines below dereference the reply.
    ASSERT_TRUE(reply) << c.what << ": no answer";
    EXPECT_EQ(reply->status, 400) << c.what;
    EXPECT_EQ(reply->body, kBadBody) << c.what;
    // This second request does two jobs: it shows the server still answers after the bad body, and
    // it fetches the records to compare.
    const auto state = Get("/api/state");
    ASSERT_TRUE(state) << c.what << ": the server stopped answering";
    EXPECT_EQ(state->status, 200) << c.what;
    EXPECT_EQ(state->body, before) << c.what << " changed the club's records";
  }
}

// Either status is accepted because the size check and the depth check may each be the one that
// answers. In both cases the body must still be JSON with ok false, and no member may have been
// added.
TEST_F(BadInput, AHundredThousandLevelsToARouteAreRefusedBeforeTheyAreBuilt) {
  // About 200 kB: refused as unreadable, or for its size where the route's limit is smaller.
  const auto reply = Post("/api/member", R"({"full_name":"Deep","plan_id":)" + Plan() + R"(,"x":)" +
                                             NestedArrays(100'000) + "}");
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->status == 400 || reply->status == 413) << reply->status << " " << reply->body;
  EXPECT_EQ(BodyJson(reply)["ok"], false);
  EXPECT_EQ(State()["members"].size(), 0u);
}

// Unlike the club routes, which answer 400, this one answers 200 to a body it cannot read, so the
// proof that nothing was taken from it has to come from reading the configuration back.
TEST_F(BadInput, ASuiteRouteReadsATooDeepBodyAsAnEmptyOne) {
  const auto reply = Post("/api/zevaro/rbac/save", R"({"roles":)" + NestedArrays(50'000) + "}");
  ASSERT_TRUE(reply) << "the server died";
  EXPECT_EQ(reply->status, 200) << reply->body;
  // The roles sent were never read: the stored document keeps its own.
  const auto config = Get("/api/zevaro/rbac/config");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  const Json roles = BodyJson(config)["roles"];
  ASSERT_TRUE(roles.is_array());
  EXPECT_FALSE(roles.empty());
  // Had the sent value been stored, the list would hold an array here. Every entry being an object
  // shows the roles are not the ones posted.
  for (const Json& role : roles) EXPECT_TRUE(role.is_object()) << role.dump();
  EXPECT_EQ(Get("/api/state")->status, 200);
}

// The accepting side of the limits above: a price of exactly 1,000,000,000 passes where one cent
// more is refused, and 31 arrays pass where 32 are refused.
TEST_F(BadInput, TheEdgesThemselvesAreTaken) {
  const Json gold = PostJson("/api/plan", {{"name", "Gold For Life"}, {"price", 1'000'000'000.0}});
  EXPECT_GT(gold["plan_id"].get<int>(), 0);
  const Json nested = PostJson("/api/plan", Json::parse(R"({"name":"Nested","x":)" + NestedArrays(31) + "}"));
  EXPECT_GT(nested["plan_id"].get<int>(), 0) << "31 arrays in the body's object are 32 levels, the limit";
  const Json plans = State()["plans"];
  bool found = false;
  // The list also holds the fixture's plans, so the plan is searched for by name. 1e9 is exact in
  // a double, which makes the equality test fair.
  for (const Json& plan : plans) found = found || (plan["name"] == "Gold For Life" && plan["price"] == 1e9);
  EXPECT_TRUE(found) << plans.dump();
}

}  // namespace
