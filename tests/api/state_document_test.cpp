// The state document behind GET /api/state: its keys and their order, the progress figures, the lists with
// their limits and rounding, the seven-day flow and the category breakdown.
#include "api_fixture.h"

namespace {

// Adds two shortcuts to the API fixture. One writes rows straight into the database, so a test can
// choose dates, fractions and row counts for itself. The other changes a member through the
// endpoint, as a client would.
class StateDocument : public ApiTest {
 protected:
  // The text runs as it stands with nothing bound, so the caller writes the quotes around text
  // values and keeps the columns and values in step.
  void Exec(const std::string& sql) { Db().OpenQuery(sql).exec(); }
  // Takes the whole registration reply, not a bare id: the id sits under its "member" object.
  void Freeze(const Json& member) {
    PostJson("/api/renew", {{"member_id", member["member"]["id"]}, {"action", "freeze"}});
  }
};

TEST_F(StateDocument, AnEmptyClubHasEveryKeyInOrder) {
  const Json state = State();
  // Comparing vectors checks the order as well as the names, so a key that is added, dropped or
  // moved fails here.
  EXPECT_EQ(KeysOf(state), (std::vector<std::string>{"settings", "kpis", "progress", "plans", "members", "checkins",
                                                     "trainers", "pt_sessions", "payments", "daily_flow",
                                                     "category_breakdown"}));
  EXPECT_EQ(KeysOf(state["settings"]),
            (std::vector<std::string>{"club_name", "branch_name", "preset_type", "currency", "paybill_no", "till_no",
                                      "tax_pin", "phone", "receipt_footer", "expiry_alert_days", "freeze_allowed",
                                      "brand_color", "address_line", "tagline", "logo_data_uri", "logoDataURI"}));
  EXPECT_EQ(KeysOf(state["kpis"]),
            (std::vector<std::string>{"active_members", "monthly_revenue", "total_revenue", "checkins_today",
                                      "expiring_soon", "expired_count", "frozen_count", "total_members",
                                      "pt_sessions_count", "trainer_payouts", "low_stock_supplements"}));
  // With no members there is nothing to divide by, and the percentage is still expected as the
  // number 0.
  EXPECT_EQ(state["progress"], (Json{{"health_pct", 0}, {"status_label", "Register Members"}}));
  for (const char* list : {"plans", "members", "checkins", "trainers", "pt_sessions", "payments",
                           "category_breakdown"}) {
    // Both halves are needed: a JSON null also counts as empty, but a client that loops over the
    // list needs an array.
    EXPECT_TRUE(state[list].is_array() && state[list].empty()) << list;
  }
  const Json& flow = state["daily_flow"];
  // Stops the test here on a wrong size, because the fixed indexes below would otherwise read past
  // the end.
  ASSERT_EQ(flow.size(), 7u);
  // The window is seven days including today, oldest first: today is 2025-06-10, so it opens on
  // 2025-06-04.
  EXPECT_EQ(flow[0]["date"], "2025-06-04");
  EXPECT_EQ(flow[6], (Json{{"date", "2025-06-10"}, {"label", "06-10"}, {"revenue", 0}, {"checkins", 0}}));
  for (const Json& day : flow) {
    EXPECT_EQ(day["revenue"], 0);
    EXPECT_EQ(day["checkins"], 0);
  }
}

TEST_F(StateDocument, ProgressFollowsTheMemberFigures) {
  const int month = AddPlan("Monthly", "Membership", 30, 2500);
  std::vector<Json> members;
  for (int i = 0; i < 8; ++i) members.push_back(Register("Member " + std::to_string(i), month));
  // Starts at 1 so that member 0 stays active, which gives 1 of 8, or 12.5 percent.
  for (int i = 1; i < 8; ++i) Freeze(members[i]);
  // 12.5 rounds to the even neighbour.
  EXPECT_EQ(State()["progress"], (Json{{"health_pct", 12}, {"status_label", "Club Floor Active"}}));

  // Members 1 and 2 come back and join member 0, so three are active.
  for (int i = 1; i < 3; ++i) {
    PostJson("/api/renew", {{"member_id", members[i]["member"]["id"]}, {"action", "unfreeze"}});
  }
  // 3 of 8 is 37.5, which rounds to the even 38.
  EXPECT_EQ(State()["progress"]["health_pct"], 38);
}

TEST_F(StateDocument, RenewalAlertsCountOnlyWhenSomeoneHasExpired) {
  const int month = AddPlan("Monthly", "Membership", 30, 2500);
  // Three days is short enough to fall within the expiry alert, which the count of two expiring
  // members further down confirms.
  const int short_pass = AddPlan("Three Days", "Membership", 3, 300);
  Register("Active", month);
  Register("Expiring One", short_pass);
  Register("Expiring Two", short_pass);
  Freeze(Register("Frozen", month));
  // 3 active (expiring ones count as active) of 4, nobody expired.
  EXPECT_EQ(State()["progress"], (Json{{"health_pct", 75}, {"status_label", "Club Floor Active"}}));

  // Thirty days from 1 January ran out long before 10 June, so this member is already expired when
  // registered.
  Register("Lapsed", month, "2025-01-01");
  const Json state = State();
  // The 3 is the two expiring members plus the expired one. The same two raised no alert before,
  // as nobody had expired yet.
  EXPECT_EQ(state["progress"]["status_label"], "3 Renewal Alert(s)");
  // The lapsed member adds to the total but not to the active ones: 3 of 5 is 60.
  EXPECT_EQ(state["progress"]["health_pct"], 60);
  EXPECT_EQ(state["kpis"]["expiring_soon"], 2);
  EXPECT_EQ(state["kpis"]["expired_count"], 1);
}

TEST_F(StateDocument, ListsKeepTheirLimitsAndOrder) {
  // One transaction around the 251 inserts saves a commit for each row.
  Exec("BEGIN;");
  // 130 lies above the 120 at which the check-in list stops, so a shared limit on both lists would
  // show.
  for (int i = 1; i <= 130; ++i) {
    Exec("INSERT INTO members (member_no, full_name, phone, nfc_qr_code, plan_id, plan_name, start_date, "
         "expiry_date, status, locker_no, emergency_contact, total_checkins, created_at) VALUES ('GF-" +
         std::to_string(1000 + i) + "', 'M', '', 'QR-GF-" + std::to_string(1000 + i) + "', 0, '', '2025-06-01', '2025-07-01', 'Active', '', '', 0, "
         "'2025-06-01 08:00:00');");
  }
  // One more than the list holds, so exactly one visit has to drop out. They all carry the same
  // time, so the time alone cannot decide their order.
  for (int i = 1; i <= 121; ++i) {
    Exec("INSERT INTO checkins (member_id, member_no, member_name, checkin_time, method, access_result, notes) "
         "VALUES (1, 'GF-1001', 'M', '2025-06-09 07:00:00', 'QR/NFC', 'Granted', 'visit " + std::to_string(i) +
         "');");
  }
  Exec("COMMIT;");
  const Json state = State();
  EXPECT_EQ(state["members"].size(), 130u);
  // The rows share one created_at, so the last one inserted, 1000 + 130, has to come first by
  // something other than its date.
  EXPECT_EQ(state["members"][0]["member_no"], "GF-1130");
  ASSERT_EQ(state["checkins"].size(), 120u);
  EXPECT_EQ(state["checkins"][0]["notes"], "visit 121");
  // Newest first, index 119 is visit 121 - 119 = 2, and visit 1 is the one left out.
  EXPECT_EQ(state["checkins"][119]["notes"], "visit 2");
  EXPECT_EQ(KeysOf(state["members"][0]),
            (std::vector<std::string>{"id", "member_no", "full_name", "phone", "nfc_qr_code", "plan_id", "plan_name",
                                      "start_date", "expiry_date", "status", "locker_no", "emergency_contact",
                                      "total_checkins", "days_left", "created_at"}));
  // The insert gives no such value; it is counted from today: 10 June to 1 July is 21 days.
  EXPECT_EQ(state["members"][0]["days_left"], 21);
  EXPECT_EQ(KeysOf(state["checkins"][0]),
            (std::vector<std::string>{"id", "member_id", "member_no", "member_name", "checkin_time", "method",
                                      "access_result", "notes"}));
  // Index 5 is yesterday, 2025-06-09. The flow counts all 121 visits, so it must not be worked out
  // from the list that was cut to 120.
  EXPECT_EQ(state["daily_flow"][5]["checkins"], 121);
}

TEST_F(StateDocument, TrainerTotalsLeaveCancelledSessionsOutOfTheMoney) {
  const int busy = AddTrainer("Busy Coach", 40);
  AddTrainer("Idle Coach", 35.126);
  // The common part of both bookings. Each copy adds its own fee, and the first leaves the status
  // to the server.
  const Json session = {{"trainer_id", busy}, {"member_name", "Ann"}, {"session_date", "2025-06-11"}};
  Json booked = session;
  booked["fee"] = 1000;
  PostJson("/api/pt-session", booked);
  Json cancelled = session;
  cancelled["fee"] = 3000;
  cancelled["status"] = "Cancelled";
  PostJson("/api/pt-session", cancelled);

  // Copies the list, because the document returned by State() is gone at the end of this statement
  // and a reference into it would dangle.
  const Json trainers = State()["trainers"];
  ASSERT_EQ(trainers.size(), 2u);
  EXPECT_EQ(KeysOf(trainers[0]),
            (std::vector<std::string>{"id", "full_name", "phone", "specialty", "commission_pct", "active",
                                      "sessions_count", "gross_fees", "total_commission"}));
  // The cancelled session still counts here, though its fee does not: 40 percent of 1000 is 400,
  // where counting both would give 4000 and 1600.
  EXPECT_EQ(trainers[0]["sessions_count"], 2);
  EXPECT_EQ(trainers[0]["gross_fees"], 1000);
  EXPECT_EQ(trainers[0]["total_commission"], 400);
  // A trainer without sessions still has to be listed, with zeros rather than nulls for the sums.
  EXPECT_EQ(trainers[1]["sessions_count"], 0);
  EXPECT_EQ(trainers[1]["gross_fees"], 0);
  // 35.126 is rounded to two decimals like the money.
  EXPECT_EQ(trainers[1]["commission_pct"], 35.13);
  // JSON true and the number 1 are not equal, so this also requires a real boolean.
  EXPECT_EQ(trainers[1]["active"], true);
}

TEST_F(StateDocument, PaymentsCarryTheMemberPhoneAndRoundedMoney) {
  // A price just below 2500 shows the rounding both in the plan and in the payment made from it.
  const int month = AddPlan("Monthly", "Membership", 30, 2499.999);
  Register("Ann", month);
  PostJson("/api/checkin", {{"walk_in", true}, {"guest_name", "Guest"}});
  // Inserted last but dated eight days ago. It is expected first in the list, so the order follows
  // insertion and not created_at.
  Exec("INSERT INTO payments (receipt_no, member_id, member_no, member_name, item_name, category, amount, "
       "payment_method, reference_no, valid_until, created_at) VALUES ('GF-PAY-900', 0, '', 'Old', 'Water', "
       "'Supplement', 12.3456, 'Cash', '', '', '2025-06-02 10:00:00');");

  // Kept in a variable so that the reference to its payments stays valid through the checks.
  const Json state = State();
  const Json& payments = state["payments"];
  ASSERT_EQ(payments.size(), 3u);
  EXPECT_EQ(KeysOf(payments[0]),
            (std::vector<std::string>{"id", "receipt_no", "member_id", "member_no", "member_name", "member_phone",
                                      "item_name", "category", "amount", "payment_method", "reference_no",
                                      "valid_until", "created_at"}));
  EXPECT_EQ(payments[0]["amount"], 12.35);
  EXPECT_EQ(payments[1]["member_phone"], "");  // the walk-in guest
  // The payment row written above has no phone column; the number shown belongs to the member.
  EXPECT_EQ(payments[2]["member_phone"], "0700111222");
  EXPECT_EQ(payments[2]["amount"], 2500);
  EXPECT_EQ(state["plans"][0]["price"], 2500);
  EXPECT_EQ(KeysOf(state["plans"][0]), (std::vector<std::string>{"id", "name", "category", "duration_days", "price",
                                                                 "stock_qty", "active"}));

  // Today's two payments in today's flow; the older one is outside the seven days.
  EXPECT_EQ(state["daily_flow"][6]["revenue"], 3000);
  // The walk-in counts as a visit too, while registering Ann does not.
  EXPECT_EQ(state["daily_flow"][6]["checkins"], 1);
  // Unlike the flow, the breakdown takes in the payment of 2 June, which lies before the window
  // that opens on 4 June.
  EXPECT_EQ(state["category_breakdown"],
            (Json::array({{{"category", "Membership"}, {"total", 2500}},
                          {{"category", "Day Pass"}, {"total", 500}},
                          {{"category", "Supplement"}, {"total", 12.35}}})));
}

TEST_F(StateDocument, CategoryBreakdownTotalsEachCategoryLargestFirst) {
  Exec("BEGIN;");
  // Amounts are text because they go into the SQL as written. Day Pass comes back to 0.3 after
  // -0.1 and 0.1, to tie with Zumba. 1250.125 is exact in binary, a true half that goes to the
  // even 1250.12. Renewal is inserted before Membership, so insertion order cannot pass for
  // alphabetical order.
  const std::pair<const char*, const char*> payments[] = {
      {"Renewal", "2500"},   {"Membership", "2000"}, {"Membership", "500"}, {"Supplement", "0.1"},
      {"Supplement", "0.2"}, {"Day Pass", "0.3"},    {"Zumba", "0.3"},      {"apparel", "1250.125"},
      {"Apparel", "1250.125"}, {"Day Pass", "-0.1"},  {"Day Pass", "0.1"},
  };
  int serial = 100;
  for (const auto& [category, amount] : payments) {
    // The serial is raised before use, so receipts run from GF-PAY-101 and none repeats.
    Exec(std::string("INSERT INTO payments (receipt_no, member_name, item_name, category, amount, payment_method, "
                     "created_at) VALUES ('GF-PAY-") + std::to_string(++serial) + "', 'X', 'Item', '" + category +
         "', " + amount + ", 'Cash', '2025-06-01 10:00:00');");
  }
  Exec("COMMIT;");
  // Totals per category (letter case apart), ordered by the unrounded sums (0.1 + 0.2 lies just above 0.3),
  // rounded when shown; equal sums alphabetically.
  EXPECT_EQ(State()["category_breakdown"], (Json::array({{{"category", "Membership"}, {"total", 2500}},
                                                         {{"category", "Renewal"}, {"total", 2500}},
                                                         {{"category", "Apparel"}, {"total", 1250.12}},
                                                         {{"category", "apparel"}, {"total", 1250.12}},
                                                         {{"category", "Supplement"}, {"total", 0.3}},
                                                         {{"category", "Day Pass"}, {"total", 0.3}},
                                                         {{"category", "Zumba"}, {"total", 0.3}}})));
}

TEST_F(StateDocument, SessionMoneyIsRoundedInTheList) {
  // Written directly to get fractions into the table: 1000.004 must show as 1000 and 333.3346 as
  // 333.33. No trainer is added, so the session has to be listed without one.
  Exec("INSERT INTO pt_sessions (trainer_id, trainer_name, member_name, session_date, fee, trainer_cut, status, "
       "notes) VALUES (1, 'Coach', 'Ann', '2025-06-11', 1000.004, 333.3346, 'Scheduled', '');");
  const Json session = State()["pt_sessions"][0];
  EXPECT_EQ(KeysOf(session), (std::vector<std::string>{"id", "trainer_id", "trainer_name", "member_name",
                                                       "session_date", "fee", "trainer_cut", "status", "notes"}));
  EXPECT_EQ(session["fee"], 1000);
  EXPECT_EQ(session["trainer_cut"], 333.33);
}

}  // namespace
