// Trainers, PT sessions and supplement sales.
#include "api_fixture.h"

namespace {

using Keys = std::vector<std::string>;
using SalesRoutes = ApiTest;

TEST_F(SalesRoutes, TrainersReplyInTheLiteralFormAndTakeDefaults) {
  // The specialty, commission and active flag are left out on purpose, so the values checked below
  // are the ones the server fills in.
  const auto created = Post("/api/trainer", R"({"full_name":"Coach Otieno","phone":"0722"})");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->status, 200);
  const int trainer_id = BodyJson(created)["trainer_id"];
  // Compared as raw text, so spacing and key order count here, not just the parsed values.
  EXPECT_EQ(created->body, "{\"ok\":true,\"trainer_id\":" + std::to_string(trainer_id) + "}");
  const Json trainer = State()["trainers"][0];
  EXPECT_EQ(trainer["specialty"], "Strength & Conditioning");
  EXPECT_EQ(trainer["commission_pct"], 40);
  EXPECT_EQ(trainer["active"], true);

  // With an id, the same route updates the existing trainer and replies with the same id. The
  // number 0 sent for active is read back as the JSON value false.
  const Json updated = PostJson("/api/trainer", {{"id", trainer_id}, {"full_name", "Coach O."}, {"active", 0}});
  EXPECT_EQ(updated["trainer_id"], trainer_id);
  EXPECT_EQ(State()["trainers"][0]["active"], false);

  EXPECT_EQ(PostJson("/api/trainer", {{"phone", "0722"}}, 400),
            (Json{{"ok", false}, {"error", "Trainer full name is required."}}));
  // The commission arrives as text and still meets the range check: "150" is read as 150, which is
  // over 100.
  EXPECT_EQ(PostJson("/api/trainer", {{"full_name", "Greedy"}, {"commission_pct", "150"}}, 400)["error"],
            "Trainer commission % must be between 0 and 100.");
}

TEST_F(SalesRoutes, ABookedSessionIsPaidAndACancelledOneIsNot) {
  const int coach = AddTrainer("Coach Otieno", 40);
  const Json booked = PostJson("/api/pt-session", {{"trainer_id", coach},
                                                   {"member_name", "Ann"},
                                                   {"session_date", "2025-06-12"},
                                                   {"fee", "1500"}});
  // payment_id and receipt_no come back because this session was paid; the cancelled one below has
  // neither key.
  EXPECT_EQ(KeysOf(booked), (Keys{"ok", "session", "trainer_cut", "payment_id", "receipt_no"}));
  EXPECT_EQ(KeysOf(booked["session"]), (Keys{"id", "trainer_id", "trainer_name", "member_name", "session_date",
                                             "fee", "trainer_cut", "status", "notes"}));
  EXPECT_EQ(booked["session"]["status"], "Scheduled");
  // 40 percent of the 1500 fee is 600, given both beside the session and inside it.
  EXPECT_EQ(booked["trainer_cut"], 600);
  EXPECT_EQ(booked["session"]["trainer_cut"], 600);

  // Same trainer and fee as the booking above, so the Cancelled status is what keeps a payment
  // from being made.
  const Json cancelled = PostJson("/api/pt-session", {{"trainer_id", coach},
                                                      {"member_name", "Ben"},
                                                      {"session_date", "2025-06-12"},
                                                      {"fee", 1500},
                                                      {"status", "Cancelled"}});
  EXPECT_EQ(KeysOf(cancelled), (Keys{"ok", "session", "trainer_cut"}));
  // The one payment belongs to the booked session.
  EXPECT_EQ(State()["payments"].size(), 1u);

  EXPECT_EQ(PostJson("/api/pt-session", {{"trainer_id", 999}, {"member_name", "Ann"}, {"fee", 100}}, 400),
            (Json{{"ok", false}, {"error", "Selected personal trainer was not found."}}));
  // A fee that is not sent is refused just as zero would be.
  EXPECT_EQ(PostJson("/api/pt-session", {{"trainer_id", coach}, {"member_name", "Ann"}}, 400)["error"],
            "PT session fee must be greater than zero.");
}

TEST_F(SalesRoutes, ASaleWithoutQuantityOrNameSellsOneUnitToAWalkIn) {
  // The item costs 350 with 10 in stock, so one unit leaves 9.
  const int shake = AddPlan("Protein Shake", "Supplement", 0, 350, 10);
  const Json sold = PostJson("/api/supplement-sale", {{"plan_id", shake}});
  EXPECT_EQ(KeysOf(sold), (Keys{"ok", "payment_id", "receipt_no", "total", "remaining_stock"}));
  EXPECT_EQ(sold["total"], 350);
  EXPECT_EQ(sold["remaining_stock"], 9);
  const Json payment = State()["payments"][0];
  EXPECT_EQ(payment["member_name"], "Walk-In Customer");
  EXPECT_EQ(payment["payment_method"], "Cash");
  EXPECT_EQ(payment["id"], sold["payment_id"]);

  // The quantity may be text: 3 times 350 is 1050, and the stock falls from 9 to 6.
  const Json three = PostJson("/api/supplement-sale", {{"plan_id", shake}, {"qty", "3"}, {"member_name", "Ann"}});
  EXPECT_EQ(three["total"], 1050);
  EXPECT_EQ(three["remaining_stock"], 6);

  // Six are left, so seven is one too many. Searching from position 0 pins only the start of the
  // message, leaving its ending free.
  EXPECT_EQ(PostJson("/api/supplement-sale", {{"plan_id", shake}, {"qty", 7}}, 400)["error"].get<std::string>().rfind(
                "Insufficient stock for Protein Shake", 0),
            0u);
  // A missing quantity means one unit, but a zero that was sent is refused, not replaced by that
  // default.
  EXPECT_EQ(PostJson("/api/supplement-sale", {{"plan_id", shake}, {"qty", 0}}, 400)["error"],
            "Sale quantity must be at least 1.");
  EXPECT_EQ(PostJson("/api/supplement-sale", {{"plan_id", 999}}, 400)["error"],
            "Selected supplement or pass item was not found.");
}

}  // namespace
