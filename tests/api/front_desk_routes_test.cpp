// The front-desk routes: check-in, registration, renewal and freezing, and plans; each with its reply keys
// in order, the bad-body answer and the store's refusals.
#include "api_fixture.h"

namespace {

using Keys = std::vector<std::string>;

constexpr const char* kBadBody = R"({"ok":false,"error":"Please check the entered details and try again."})";

// Each test starts with one thirty-day plan in the club, whose id is month_, and with no members
// or check-ins.
class FrontDesk : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    month_ = AddPlan("Monthly Gym", "Membership", 30, 2500);
  }
  // Counts through the state document, so it sees what a client would see.
  int CountCheckins() { return static_cast<int>(State()["checkins"].size()); }
  int month_ = 0;
};

// Nine routes each get five bodies: blank ones, text that is not JSON, and valid JSON that is not
// an object. The state is compared once, at the end, so a write by any of the requests would show,
// though not which one made it.
TEST_F(FrontDesk, EveryPostRouteAnswersABadBodyWith400AndWritesNothing) {
  const std::string before = Get("/api/state")->body;
  for (const char* path : {"/api/checkin", "/api/member", "/api/renew", "/api/plan", "/api/trainer",
                           "/api/pt-session", "/api/supplement-sale", "/api/settings", "/api/preset"}) {
    for (const char* body : {"", "   ", "not json", "[1,2]", "\"text\""}) {
      const auto reply = Post(path, body);
      ASSERT_TRUE(reply) << path;
      EXPECT_EQ(reply->status, 400) << path << " with " << body;
      EXPECT_EQ(reply->body, kBadBody) << path << " with " << body;
    }
  }
  // A form upload is not a JSON body either.
  const auto form = Client().Post("/api/member", httplib::MultipartFormDataItems{{"full_name", "Ann", "", ""}});
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 400);
  EXPECT_EQ(form->body, kBadBody);
  EXPECT_EQ(Get("/api/state")->body, before);
}

TEST_F(FrontDesk, CheckInByExactCode) {
  const Json member = Register("Ann Wanjiku", month_)["member"];
  // The code is sent with spaces around it, as a scanner or a hand might leave them, and must
  // still match exactly.
  const Json reply = PostJson("/api/checkin", {{"query", "  " + member["nfc_qr_code"].get<std::string>() + " "}});
  EXPECT_EQ(KeysOf(reply), (Keys{"ok", "granted", "access_result", "banner_status", "message", "checkin", "member"}));
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["granted"], true);
  EXPECT_EQ(reply["access_result"], "Granted");
  EXPECT_EQ(reply["banner_status"], "GRANTED");
  EXPECT_EQ(reply["message"], "ACCESS GRANTED");
  EXPECT_EQ(KeysOf(reply["checkin"]), (Keys{"id", "member_id", "member_no", "member_name", "checkin_time", "method",
                                            "access_result", "notes"}));
  EXPECT_EQ(reply["checkin"]["member_id"], member["id"]);
  EXPECT_EQ(reply["checkin"]["checkin_time"], "2025-06-10 09:30:00");
  EXPECT_EQ(reply["member"]["total_checkins"], 1);
  // Registered on the pinned day with a thirty-day plan, so the whole term is left.
  EXPECT_EQ(reply["member"]["days_left"], 30);
}

TEST_F(FrontDesk, CheckInCodeFallsBackToMemberNoThenNfcCode) {
  const Json member = Register("Ann Wanjiku", month_)["member"];
  // A query of nothing but blanks counts as not given, and the next field is tried. The request
  // after this one blanks member_no too, which leaves the NFC code.
  const Json by_member_no = PostJson("/api/checkin", {{"query", " "}, {"member_no", member["member_no"]}});
  EXPECT_EQ(by_member_no["member"]["id"], member["id"]);
  const Json by_code =
      PostJson("/api/checkin", {{"query", ""}, {"member_no", "\t"}, {"nfc_qr_code", member["nfc_qr_code"]}});
  EXPECT_EQ(by_code["member"]["id"], member["id"]);
  const Json by_id = PostJson("/api/checkin", {{"member_id", member["id"]}, {"method", "search"}});
  // The method was sent in lower case and is stored in the standard spelling.
  EXPECT_EQ(by_id["checkin"]["method"], "Search");
}

// Three days from the pinned day is close enough to the end for the warning banner, yet access is
// still granted. The other membership ended on 2025-01-31. Its refusal is a normal 200 reply with
// ok true, so a client has to read granted and not ok to decide about the door.
TEST_F(FrontDesk, BannerFollowsTheMembership) {
  const int three_days = AddPlan("Three Days", "Membership", 3, 300);
  const Json expiring = Register("Soon Over", three_days)["member"];
  const Json expired = Register("Long Gone", month_, "2025-01-01")["member"];

  const Json soon = PostJson("/api/checkin", {{"query", expiring["member_no"]}});
  EXPECT_EQ(soon["granted"], true);
  EXPECT_EQ(soon["banner_status"], "EXPIRING_SOON");
  // The three escaped bytes are one dash in UTF-8.
  EXPECT_EQ(soon["message"], "ACCESS GRANTED \xE2\x80\x94 EXPIRES IN 3 DAY(S)");

  const Json lapsed = PostJson("/api/checkin", {{"query", expired["member_no"]}});
  EXPECT_EQ(lapsed["ok"], true);
  EXPECT_EQ(lapsed["granted"], false);
  EXPECT_EQ(lapsed["banner_status"], "EXPIRED");
  EXPECT_EQ(lapsed["access_result"], "Expired Alert");
  EXPECT_EQ(lapsed["message"], "MEMBERSHIP EXPIRED \xE2\x80\x94 RENEWAL REQUIRED");
}

// Being turned away is an answer and not an error, hence ok true beside granted false. The refused
// attempt must not raise the member's visit count.
TEST_F(FrontDesk, AFrozenMemberIsRefusedWithA200) {
  const Json member = Register("Cold Feet", month_)["member"];
  PostJson("/api/renew", {{"member_id", member["id"]}, {"action", "freeze"}});
  const auto reply = Post("/api/checkin", Json{{"query", member["member_no"]}}.dump());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  const Json body = BodyJson(reply);
  EXPECT_EQ(body["ok"], true);
  EXPECT_EQ(body["granted"], false);
  EXPECT_EQ(body["banner_status"], "FROZEN");
  EXPECT_EQ(body["message"], "MEMBERSHIP FROZEN \xE2\x80\x94 UNFREEZE REQUIRED");
  EXPECT_EQ(body["member"]["total_checkins"], 0);
}

TEST_F(FrontDesk, AWalkInHasAPaymentAndNoMember) {
  // The flag may come as the word yes instead of a JSON true. The reply then has payment keys in
  // the place of the member.
  const Json reply = PostJson("/api/checkin", {{"walk_in", "yes"}, {"guest_name", "Day Guest"}});
  EXPECT_EQ(KeysOf(reply), (Keys{"ok", "granted", "access_result", "banner_status", "message", "checkin",
                                 "payment_id", "receipt_no"}));
  EXPECT_EQ(reply["banner_status"], "DAY_PASS");
  EXPECT_EQ(reply["message"], "WALK-IN DAY PASS GRANTED");
  EXPECT_EQ(reply["checkin"]["member_name"], "Day Guest");
  EXPECT_GT(reply["payment_id"].get<int>(), 0);
  // rfind with position 0 tests only the start of the string, so this checks the prefix without
  // fixing the number after it.
  EXPECT_EQ(reply["receipt_no"].get<std::string>().rfind("GF-PAY-", 0), 0u);
}

TEST_F(FrontDesk, AnUnknownCodeIsA404WithTheStoreMessage) {
  // Somebody has to be registered, so that the miss comes from the code and not from an empty
  // club.
  Register("Ann Wanjiku", month_);
  const Json refused = PostJson("/api/checkin", {{"query", "NOBODY-42"}}, 404);
  EXPECT_EQ(refused, (Json{{"ok", false},
                           {"error", "No member matched \"NOBODY-42\". Check Member #, QR/NFC code, or phone."}}));
  const Json no_id = PostJson("/api/checkin", {{"member_id", 999}}, 404);
  EXPECT_EQ(no_id["error"], "Member ID not found.");
  // Neither of the two failed attempts may leave a row in the check-in log.
  EXPECT_EQ(CountCheckins(), 0);
}

// The plan id goes in as text and is still read as a number. The expiry counts from the start date
// sent, not from today: 2025-06-01 plus 30 days is 2025-07-01. No payment method is sent, so the
// payment must show the default one.
TEST_F(FrontDesk, RegistrationRepliesWithMemberAndPayment) {
  const Json reply = PostJson("/api/member", {{"full_name", "Ann Wanjiku"},
                                              {"phone", "0712 345 678"},
                                              {"plan_id", std::to_string(month_)},
                                              {"locker_no", "L-7"},
                                              {"start_date", "2025-06-01"}});
  EXPECT_EQ(KeysOf(reply), (Keys{"ok", "member", "payment_id", "receipt_no"}));
  EXPECT_EQ(KeysOf(reply["member"]),
            (Keys{"id", "member_no", "full_name", "phone", "nfc_qr_code", "plan_id", "plan_name", "start_date",
                  "expiry_date", "status", "locker_no", "emergency_contact", "total_checkins", "days_left",
                  "created_at"}));
  EXPECT_EQ(reply["member"]["plan_id"], month_);
  EXPECT_EQ(reply["member"]["expiry_date"], "2025-07-01");
  EXPECT_EQ(reply["member"]["locker_no"], "L-7");
  const Json state = State();
  EXPECT_EQ(state["payments"][0]["payment_method"], "M-Pesa");
  EXPECT_EQ(state["payments"][0]["id"], reply["payment_id"]);

  // A name made only of spaces counts as missing.
  const Json refused = PostJson("/api/member", {{"full_name", "   "}, {"plan_id", month_}}, 400);
  EXPECT_EQ(refused, (Json{{"ok", false}, {"error", "Member full name is required."}}));
}

TEST_F(FrontDesk, RenewalAddsAPaymentAndFreezingDoesNot) {
  const Json member = Register("Ann Wanjiku", month_)["member"];
  const Json renewed = PostJson("/api/renew", {{"member_no", member["member_no"]}});
  EXPECT_EQ(KeysOf(renewed), (Keys{"ok", "action", "member", "payment_id", "receipt_no"}));
  EXPECT_EQ(renewed["action"], "renew");
  // Renewing early loses no days: the new term is added to the old expiry, so 2025-07-10 plus 30
  // days gives 2025-08-09, not thirty days from today.
  EXPECT_EQ(renewed["member"]["expiry_date"], "2025-08-09");

  // The action is trimmed and its case ignored, and the reply carries the cleaned word. No payment
  // keys appear, because freezing takes no money.
  const Json frozen = PostJson("/api/renew", {{"member_id", member["id"]}, {"action", "  Freeze \n"}});
  EXPECT_EQ(KeysOf(frozen), (Keys{"ok", "action", "member"}));
  EXPECT_EQ(frozen["action"], "freeze");
  EXPECT_EQ(frozen["member"]["status"], "Frozen");

  // A blank action means renew, even for the member who was frozen a moment ago.
  const Json blank_action = PostJson("/api/renew", {{"member_id", member["id"]}, {"action", " "}});
  EXPECT_EQ(blank_action["action"], "renew");

  // An unknown member is a 400 on this route, where the check-in answers 404.
  EXPECT_EQ(PostJson("/api/renew", {{"member_no", "GF-0"}}, 400),
            (Json{{"ok", false}, {"error", "Member not found."}}));
  // Switched off only now, since the freeze above needs it allowed. The next request already obeys
  // the new setting, without a restart.
  PostJson("/api/settings", {{"freeze_allowed", "no"}});
  EXPECT_EQ(PostJson("/api/renew", {{"member_id", member["id"]}, {"action", "freeze"}}, 400)["error"],
            "Membership freezing is disabled in Club Settings.");
}

// Sends each field in an awkward but readable form: a number as text with spaces, a price as text,
// a fraction for a whole number and a word for a flag. The reply is compared as text, so its
// spacing is fixed too.
TEST_F(FrontDesk, PlansReplyInTheLiteralFormAndReadLenientFields) {
  const auto created = Post("/api/plan", R"({"name":"Quarter","duration_days":" 90 ","price":"7500.5",)"
                                         R"("stock_qty":3.5,"active":"no"})");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->status, 200);
  const int plan_id = BodyJson(created)["plan_id"];
  EXPECT_EQ(created->body, "{\"ok\":true,\"plan_id\":" + std::to_string(plan_id) + "}");

  // As text, 4.2 is not a whole number, so the duration falls back to the default of 30 days,
  // unlike the numeric 3.5 for stock, which is rounded.
  PostJson("/api/plan", {{"name", "Defaults"}, {"duration_days", "4.2"}});
  const Json plans = State()["plans"];
  // Looks plans up by name, because the list also holds the plan from SetUp and its order is not
  // what this test is about.
  auto find = [&](const std::string& name) {
    for (const Json& plan : plans) {
      if (plan["name"] == name) return plan;
    }
    return Json();
  };
  const Json quarter = find("Quarter");
  EXPECT_EQ(quarter["duration_days"], 90);
  EXPECT_EQ(quarter["price"], 7500.5);
  EXPECT_EQ(quarter["stock_qty"], 4);  // 3.5 rounds to the even neighbour
  EXPECT_EQ(quarter["active"], false);
  const Json defaults = find("Defaults");
  EXPECT_EQ(defaults["category"], "Membership");
  EXPECT_EQ(defaults["duration_days"], 30);
  EXPECT_EQ(defaults["active"], true);

  // These bodies can be read, so the refusal names the actual problem instead of giving the
  // general bad-body answer.
  EXPECT_EQ(PostJson("/api/plan", {{"name", ""}}, 400),
            (Json{{"ok", false}, {"error", "Plan or supplement name is required."}}));
  EXPECT_EQ(PostJson("/api/plan", {{"name", "Bad"}, {"price", -1}}, 400)["error"], "Price cannot be negative.");
}

}  // namespace
