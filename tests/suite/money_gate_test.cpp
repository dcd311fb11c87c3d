// The staff access gate in front of the money desk: voids and refunds need canCorrect, which only the owner
// and the shift manager have among the built-in roles and which a role saved before it existed lacks; a PT
// cancellation needs canEdit, and canCorrect as well when it refunds; the cash-up is financial.
#include <map>
#include <string>

#include "suite_server_fixture.h"

namespace {

// Sends the same requests as different staff members and checks which refusal, if any, the access
// gate gives. SetUp turns the gate on, adds two roles, signs everyone in and creates a plan, a
// member and training sessions; Send then attaches the token of the named user, and Check turns a
// TOutcome into the expected status and error text. Pass means only that the gate let the request
// through, so the tests also read the payments, sessions and cash-up afterwards. Cases run in
// order against one server, and those later checks depend on what the earlier cases left behind.
enum class TOutcome { Pass, SignIn, Restricted, ReadOnly, NoExport };

// Check compares these texts word for word with the server's reply. The three 403 refusals differ
// only in their text, so it is what tells them apart. Pass has no text, and Check returns before
// asking for one.
const char* ExpectedError(TOutcome outcome) {
  switch (outcome) {
    case TOutcome::SignIn: return "Please sign in with your staff account to perform this action.";
    case TOutcome::Restricted: return "This action is restricted by your administrator.";
    case TOutcome::ReadOnly: return "Your account has read-only access and cannot create or modify records.";
    case TOutcome::NoExport: return "Your account does not have permission to export or download data.";
    case TOutcome::Pass: break;
  }
  return "";
}

class MoneyGateTest : public SuiteServerTest {
 protected:
  void SetUp() override {
    SuiteServerTest::SetUp();
    owner_ = TurnOnWithStaff();
    // An editor whose role was saved with the eight flags of old, all of them on; and a records clerk who
    // may download but not see the money.
    TJson config = Config(owner_);
    // The new roles and users are added to the current lists, so the save carries the built-in
    // roles and existing staff along with them.
    TJson roles = config["roles"];
    TJson all_old_flags = TJson::object();
    // canCorrect is left out on purpose: the editor shows that a missing flag counts as not
    // granted, even with all the others on.
    for (const char* flag : {"canCreate", "canEdit", "canDelete", "canExport", "canPrint", "canViewFinancials",
                             "canManageSettings", "canManageUsers"}) {
      all_old_flags[flag] = true;
    }
    roles.push_back({{"id", "editor"}, {"name", "Editor"}, {"fullAccess", false}, {"actions", all_old_flags}});
    // Allowed to export but not to see the money, so a refusal on the cash-up export can only come
    // from the financial rule.
    roles.push_back({{"id", "clerk"}, {"name", "Records clerk"}, {"fullAccess", false},
                     {"actions", {{"canExport", true}, {"canViewFinancials", false}}}});
    TJson users = config["users"];
    users.push_back({{"id", "usr-editor"}, {"name", "Fay"}, {"username", "ed.fay"}, {"roleId", "editor"},
                     {"pin", "6666"}});
    users.push_back({{"id", "usr-clerk"}, {"name", "Eve"}, {"username", "rec.eve"}, {"roleId", "clerk"},
                     {"pin", "7777"}});
    Post("/api/zevaro/rbac/save", {{"token", owner_}, {"roles", roles}, {"users", users}});

    // The owner's token is filed under the name the cases use. The two sign-ins below have to
    // follow the save, because it creates their accounts.
    tokens_["admin"] = owner_;
    tokens_["ed.fay"] = SignIn("ed.fay", "6666");
    tokens_["rec.eve"] = SignIn("rec.eve", "7777");
    // The remaining names in the cases, such as desk.amy, must be among these seeds: tokens_.at in
    // Send throws for a name it does not hold.
    for (const auto& seed : kStaffSeeds) tokens_[seed.username] = SignIn(seed.username, seed.pin);

    // Something to correct and a session to cancel.
    const int plan = Post("/api/plan", {{"_zvrToken", owner_}, {"name", "Monthly"}, {"price", 2500}})["plan_id"];
    // Joining on the plan records the first payment, 2500 for Monthly, which is the one kRefundOne
    // corrects.
    Post("/api/member", {{"_zvrToken", owner_}, {"full_name", "Amina"}, {"plan_id", plan}});
    const int coach = Post("/api/trainer", {{"_zvrToken", owner_}, {"full_name", "Coach"}})["trainer_id"];
    // Six sessions at 1000 add payments 2 to 7, so GF-PAY-007 is the newest before any correction.
    // The cancellation test uses sessions 1 to 5.
    for (int i = 0; i < 6; ++i) {
      Post("/api/pt-session", {{"_zvrToken", owner_}, {"trainer_id", coach}, {"member_name", "Ben"}, {"fee", 1000}});
    }
  }

  // A POST carries the token in its body, a GET in its query.
  TCallReply Send(const std::string& who, const std::string& method, const std::string& path, TJson body) {
    // body is a copy, so adding the token does not change the case it came from. An empty who
    // sends no token at all, which is how a visitor who has not signed in is played.
    if (method == "POST") {
      if (!who.empty()) body["_zvrToken"] = tokens_.at(who);
      return Call(method, path, body.dump());
    }
    // A path that already has a query, like the cash-up with a date, gets the token after "&", and
    // a plain one after "?".
    const char* separator = path.find('?') == std::string::npos ? "?" : "&";
    return Call(method, who.empty() ? path : path + separator + "_zvr_tok=" + tokens_.at(who));
  }

  struct TCase {
    const char* who;
    const char* method;
    const char* path;
    TJson body;
    TOutcome expected;
  };

  // The label carries the request and the whole reply, because a failure inside a loop of cases
  // would not otherwise show which one it was. A missing sign-in is 401; the other refusals are
  // 403.
  void Check(const TCase& c) {
    const TCallReply reply = Send(c.who, c.method, c.path, c.body);
    const std::string label = std::string(c.who) + " " + c.method + " " + c.path + " " + c.body.dump() + " -> " +
                              std::to_string(reply.status) + " " + reply.body;
    if (c.expected == TOutcome::Pass) {
      EXPECT_TRUE(reply.PassedGate()) << label;
      return;
    }
    const bool sign_in = c.expected == TOutcome::SignIn;
    EXPECT_EQ(reply.status, sign_in ? 401 : 403) << label;
    EXPECT_EQ(reply.Json().value("error", ""), ExpectedError(c.expected)) << label;
  }

  std::string owner_;
  // Keyed by the username that the cases give as who.
  std::map<std::string, std::string> tokens_;
};

// The amount is small so that one payment of 2500 can take the several refunds made in a test.
const TJson kRefundOne = {{"payment_id", 1}, {"kind", "refund"}, {"amount", 1}, {"reason", "Overcharged"}};

TEST_F(MoneyGateTest, VoidsAndRefundsNeedTheCorrectFlag) {
  const TCase cases[] = {
      {"", "POST", "/api/payment-correction", kRefundOne, TOutcome::SignIn},
      {"desk.amy", "POST", "/api/payment-correction", kRefundOne, TOutcome::Restricted},
      {"books.cy", "POST", "/api/payment-correction", kRefundOne, TOutcome::Restricted},
      {"view.bob", "POST", "/api/payment-correction", kRefundOne, TOutcome::Restricted},
      {"ed.fay", "POST", "/api/payment-correction", kRefundOne, TOutcome::Restricted},
      {"shift.dee", "POST", "/api/payment-correction", kRefundOne, TOutcome::Pass},
      {"admin", "POST", "/api/payment-correction", kRefundOne, TOutcome::Pass},
  };
  // The order of the cases matters below: shift.dee's refund is made before the owner's.
  for (const TCase& c : cases) Check(c);
  // Only the two let through corrected anything.
  const TJson payments = Send("admin", "GET", "/api/state", {}).Json()["payments"];
  // Payments come newest first: two refunds, then the last session payment. Had a refused request
  // gone through, a third refund would stand at index 2.
  EXPECT_EQ(payments[0]["item_name"], "REFUND of GF-PAY-001: Monthly");
  EXPECT_EQ(payments[1]["item_name"], "REFUND of GF-PAY-001: Monthly");
  EXPECT_EQ(payments[2]["receipt_no"], "GF-PAY-007");
  // Each correction is on the account of who made it, in the day's cash-up.
  const TJson cash_up = Send("admin", "GET", "/api/cash-up", {}).Json();
  ASSERT_EQ(cash_up["corrections_list"].size(), 2u);
  // Unlike the payments, the corrections are listed in the order they were made.
  EXPECT_EQ(cash_up["corrections_list"][0]["staff"], "shift.dee");
  EXPECT_EQ(cash_up["corrections_list"][1]["staff"], "Admin / Owner");
  // Turned into an object by name, so the comparison does not depend on the order of the staff
  // totals.
  TJson by_staff = TJson::object();
  for (const TJson& total : cash_up["by_staff"]) by_staff[total["staff"].get<std::string>()] = total["amount"];
  // The owner took every payment and refunded 1: 2500 + 6000 - 1 = 8499. shift.dee took nothing
  // and stands at -1, since a refund counts against whoever made it, not whoever took the payment.
  EXPECT_EQ(by_staff, (TJson{{"Admin / Owner", 2500 + 6 * 1000 - 1}, {"shift.dee", -1}}));

  // A club whose manager role was saved before the flag existed: the manager may no longer correct.
  TJson roles = Config(owner_)["roles"];
  for (TJson& role : roles) {
    if (role["id"] == "manager") role["actions"].erase("canCorrect");
  }
  Post("/api/zevaro/rbac/save", {{"token", owner_}, {"roles", roles}});
  // Uses the token from SetUp, so the changed role takes effect for someone already signed in. The
  // owner's right does not depend on the manager role and stays.
  Check({"shift.dee", "POST", "/api/payment-correction", kRefundOne, TOutcome::Restricted});
  Check({"admin", "POST", "/api/payment-correction", kRefundOne, TOutcome::Pass});
}

TEST_F(MoneyGateTest, CancellingAPTSessionNeedsEditAndARefundAlsoNeedsCorrect) {
  // A null refund leaves the key out of the body, which is different from sending false.
  const auto cancel = [](int session_id, TJson refund) {
    TJson body = {{"session_id", session_id}, {"reason", "Trainer ill"}};
    if (!refund.is_null()) body["refund"] = refund;
    return body;
  };
  // For ed.fay, who has canEdit but not canCorrect, the refund value decides. true, "  Yes ", 2
  // and [true] count as asking for a refund and are refused; "no", false and 0 do not and pass.
  // The refused tries all name session 1, which is still there to be cancelled by the "no" case.
  const TCase cases[] = {
      {"desk.amy", "POST", "/api/pt-session-cancel", cancel(1, nullptr), TOutcome::Restricted},
      {"view.bob", "POST", "/api/pt-session-cancel", cancel(1, nullptr), TOutcome::Restricted},
      {"ed.fay", "POST", "/api/pt-session-cancel", cancel(1, true), TOutcome::Restricted},
      {"ed.fay", "POST", "/api/pt-session-cancel", cancel(1, "  Yes "), TOutcome::Restricted},
      {"ed.fay", "POST", "/api/pt-session-cancel", cancel(1, 2), TOutcome::Restricted},
      {"ed.fay", "POST", "/api/pt-session-cancel", cancel(1, TJson::array({true})), TOutcome::Restricted},
      {"ed.fay", "POST", "/api/pt-session-cancel", cancel(1, "no"), TOutcome::Pass},
      {"ed.fay", "POST", "/api/pt-session-cancel", cancel(2, false), TOutcome::Pass},
      {"ed.fay", "POST", "/api/pt-session-cancel", cancel(3, 0), TOutcome::Pass},
      {"shift.dee", "POST", "/api/pt-session-cancel", cancel(4, true), TOutcome::Pass},
      {"admin", "POST", "/api/pt-session-cancel", cancel(5, "1"), TOutcome::Pass},
  };
  for (const TCase& c : cases) Check(c);
  // What the gate let through as a cancellation without a refund refunded nothing.
  const TJson sessions = Send("admin", "GET", "/api/state", {}).Json()["pt_sessions"];
  int cancelled = 0;
  for (const TJson& session : sessions) cancelled += session["status"] == "Cancelled" ? 1 : 0;
  // Sessions 1 to 3 by ed.fay, 4 by shift.dee and 5 by the owner; the sixth is left alone.
  EXPECT_EQ(cancelled, 5);
  int refunds = 0;
  const TJson payments = Send("admin", "GET", "/api/state", {}).Json()["payments"];
  for (const TJson& payment : payments) {
    // A refund is stored as a payment with a negative amount, so counting those finds every one.
    refunds += payment["amount"].get<double>() < 0 ? 1 : 0;
  }
  // Only sessions 4 and 5 asked for a refund. A third would mean the route had read "no", false or
  // 0 as a yes after the gate had read it as a no.
  EXPECT_EQ(refunds, 2);
}

TEST_F(MoneyGateTest, TheTillIsACounterSaleAndTheCashUpIsFinancial) {
  // A read-only account may open a receipt but not sell, and books.cy sees the cash-up without
  // being able to sell. On the export, desk.amy lacks both rights and gets the export refusal, so
  // that flag is checked first; rec.eve passes it and is stopped by the financial rule. The paths
  // with a date show that a query does not change which rule applies.
  const TCase cases[] = {
      {"desk.amy", "POST", "/api/till-sale", {{"lines", {{{"plan_id", 1}}}}}, TOutcome::Pass},
      {"view.bob", "POST", "/api/till-sale", {{"lines", {{{"plan_id", 1}}}}}, TOutcome::ReadOnly},
      {"books.cy", "POST", "/api/till-sale", {{"lines", {{{"plan_id", 1}}}}}, TOutcome::ReadOnly},
      {"view.bob", "GET", "/api/till-receipt/GF-SALE-000001", {}, TOutcome::Pass},
      {"", "GET", "/api/till-receipt/GF-SALE-000001", {}, TOutcome::SignIn},
      {"desk.amy", "GET", "/api/cash-up", {}, TOutcome::Restricted},
      {"view.bob", "GET", "/api/cash-up?date=2025-06-10", {}, TOutcome::Restricted},
      {"rec.eve", "GET", "/api/cash-up", {}, TOutcome::Restricted},
      {"books.cy", "GET", "/api/cash-up", {}, TOutcome::Pass},
      {"shift.dee", "GET", "/api/cash-up", {}, TOutcome::Pass},
      {"desk.amy", "GET", "/api/cash-up/export", {}, TOutcome::NoExport},
      {"view.bob", "GET", "/api/cash-up/export", {}, TOutcome::NoExport},
      {"rec.eve", "GET", "/api/cash-up/export", {}, TOutcome::Restricted},
      {"books.cy", "GET", "/api/cash-up/export", {}, TOutcome::Pass},
      {"admin", "GET", "/api/cash-up/export?date=2025-06-10", {}, TOutcome::Pass},
  };
  for (const TCase& c : cases) Check(c);
}

}  // namespace
