// The money desk over HTTP: voids and refunds, PT cancellations, the till and its receipt, the cash-up and
// its download, and how corrections show in the figures, reports and exports that already existed.
#include <algorithm>
#include <sstream>

#include "api_fixture.h"

namespace {

using Keys = std::vector<std::string>;

const Keys kCorrectionKeys = {"ok", "kind", "payment_id", "receipt_no", "amount", "original"};
const Json kBadBody = {{"ok", false}, {"error", "Please check the entered details and try again."}};

// Has no set-up of its own: each test prepares what it needs and takes its payments in a fixed
// order, because receipt numbers such as GF-PAY-002 and payment ids such as 2 are written out in
// the tests. An extra payment at the start of a test would shift the later ones.
class MoneyRoutes : public ApiTest {
 protected:
  Json Sell(int plan_id, int qty, const std::string& method = "Cash") {
    return PostJson("/api/supplement-sale", {{"plan_id", plan_id}, {"qty", qty}, {"payment_method", method}});
  }
  Json Correct(const Json& body, int expected_status = 200) {
    return PostJson("/api/payment-correction", body, expected_status);
  }
  // The payment with this receipt number in the state document.
  Json StatePayment(const std::string& receipt_no) {
    // Read afresh on each call, so the payment is seen as it stands after the latest correction.
    // With no match the test is marked failed and a null Json goes back.
    const Json state = State();
    for (const Json& payment : state["payments"]) {
      if (payment["receipt_no"] == receipt_no) return payment;
    }
    ADD_FAILURE() << receipt_no << " is not in the state document";
    return Json();
  }
  // Splits at CR LF and then checks that nothing is left over. For two lines of one character the
  // body has 6 bytes and start moves from 0 to 3 to 6; without the last CR LF it would stay at 3
  // in a body of 4 bytes and the check would fail. A line break inside a quoted field would be
  // split as well.
  std::vector<std::string> CsvLines(const std::string& path) {
    const auto reply = Get(path);
    EXPECT_TRUE(reply && reply->status == 200) << path;
    std::vector<std::string> lines;
    if (!reply) return lines;
    std::string::size_type start = 0;
    for (auto end = reply->body.find("\r\n"); end != std::string::npos; end = reply->body.find("\r\n", start)) {
      lines.push_back(reply->body.substr(start, end - start));
      start = end + 2;
    }
    EXPECT_EQ(start, reply->body.size()) << "every line ends in CR LF";
    return lines;
  }
};

// The void is asked for with a lower-case receipt number and a kind in capitals with spaces around
// it, and the reply still says "void". The original stays, and its amount comes back with the sign
// turned, 2500 to -2500, as a payment under the next receipt number.
TEST_F(MoneyRoutes, ACorrectionRepliesWithTheNewPaymentAndTheOriginalAsTheStateListsIt) {
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  Register("Amina", monthly);

  const Json voided = Correct({{"receipt_no", "gf-pay-001"}, {"kind", " VOID "}, {"reason", "Registered twice"}});
  EXPECT_EQ(KeysOf(voided), kCorrectionKeys);
  EXPECT_EQ(voided["kind"], "void");
  EXPECT_EQ(voided["receipt_no"], "GF-PAY-002");
  EXPECT_EQ(voided["amount"], -2500);
  EXPECT_EQ(voided["original"], StatePayment("GF-PAY-001"));
  const Json correction = StatePayment("GF-PAY-002");
  EXPECT_EQ(correction["id"], voided["payment_id"]);
  EXPECT_EQ(correction["item_name"], "VOID of GF-PAY-001: Monthly");
  EXPECT_EQ(correction["member_phone"], "0700111222");

  struct Case {
    const char* body;
    Json expected;
  };
  // These cases count on the void above: payment 1 is voided by then and payment 2 is the void
  // itself. A refund of payment 1 without a reason gets the message about the reason, so that is
  // checked before the earlier void. The bodies are raw text because one of them is not JSON at
  // all.
  const Case refusals[] = {
      {R"({"receipt_no":"GF-PAY-001","kind":"undo","reason":"x"})", kBadBody},
      {R"({"receipt_no":"GF-PAY-001","reason":"x"})", kBadBody},
      {R"({"receipt_no":"GF-PAY-001","kind":"refund","amount":-5,"reason":"x"})", kBadBody},
      {R"({"receipt_no":"GF-PAY-001","kind":"refund","amount":"lots","reason":"x"})", kBadBody},
      {R"({"receipt_no":"GF-PAY-001","kind":"refund","amount":[1],"reason":"x"})", kBadBody},
      {R"({"receipt_no":"GF-PAY-001","kind":["void"],"reason":"x"})", kBadBody},
      {"not json", kBadBody},
      {R"({"payment_id":99,"kind":"void","reason":"x"})", {{"ok", false}, {"error", "Payment not found."}}},
      {R"({"kind":"refund","reason":"x"})", {{"ok", false}, {"error", "Payment not found."}}},
      {R"({"payment_id":1,"kind":"refund"})",
       {{"ok", false}, {"error", "Please give a reason for the correction."}}},
      {R"({"payment_id":1,"kind":"void","reason":"again"})",
       {{"ok", false}, {"error", "This payment was already voided."}}},
      {R"({"payment_id":2,"kind":"refund","reason":"x"})",
       {{"ok", false}, {"error", "A correction cannot itself be corrected."}}},
  };
  const std::size_t payments = State()["payments"].size();
  for (const Case& c : refusals) {
    const auto reply = Post("/api/payment-correction", c.body);
    ASSERT_TRUE(reply) << c.body;
    EXPECT_EQ(reply->status, 400) << c.body;
    EXPECT_EQ(BodyJson(reply), c.expected) << c.body;
  }
  EXPECT_EQ(State()["payments"].size(), payments);
}

TEST_F(MoneyRoutes, ACorrectionShowsInTheFiguresTheReportsAndTheExports) {
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  const int whey = AddPlan("Whey", "Supplement", 0, 1500, 10);
  Register("Amina", monthly);
  Sell(whey, 2);

  // Fetches the state on each call, so the same four figures can be read before and after the
  // refund. The last entry of daily_flow is today's.
  const auto figures = [this] {
    const Json state = State();
    return Json{{"total", state["kpis"]["total_revenue"]},
                {"month", state["kpis"]["monthly_revenue"]},
                {"today", state["daily_flow"].back()["revenue"]},
                {"breakdown", state["category_breakdown"]}};
  };
  // 2500 for the membership and 2 x 1500 for the supplement make 5500. The breakdown lists the
  // larger total first, and the refund of 1000 below swaps the two: Supplement drops from 3000 to
  // 2000, under Membership's 2500.
  EXPECT_EQ(figures(), (Json{{"total", 5500},
                              {"month", 5500},
                              {"today", 5500},
                              {"breakdown", {{{"category", "Supplement"}, {"total", 3000}},
                                             {{"category", "Membership"}, {"total", 2500}}}}}));
  const Json preview_before = BodyJson(Get("/api/report-preview?type=revenue"));
  EXPECT_EQ(preview_before["summary"]["total_revenue"], 5500);
  EXPECT_EQ(preview_before["summary"]["receipt_count"], 2);
  EXPECT_EQ(CsvLines("/api/export/csv").size(), 3u);

  // Payment 2 is the supplement sale, as the registration took payment 1. The amount is sent as
  // text and is still read as a number.
  const Json refunded =
      Correct({{"payment_id", 2}, {"kind", "refund"}, {"amount", "1000"}, {"reason", "One tub was damaged"}});
  EXPECT_EQ(refunded["amount"], -1000);

  EXPECT_EQ(figures(), (Json{{"total", 4500},
                              {"month", 4500},
                              {"today", 4500},
                              {"breakdown", {{{"category", "Membership"}, {"total", 2500}},
                                             {{"category", "Supplement"}, {"total", 2000}}}}}));
  const Json preview_after = BodyJson(Get("/api/report-preview?type=revenue"));
  EXPECT_EQ(preview_after["summary"]["total_revenue"], 4500);
  EXPECT_EQ(preview_after["summary"]["receipt_count"], 3);
  EXPECT_EQ(preview_after["rows"][0]["item_name"], "REFUND of GF-PAY-002: 2x Whey");
  EXPECT_EQ(preview_after["rows"][0]["amount"], -1000);
  const std::vector<std::string> csv = CsvLines("/api/export/csv");
  ASSERT_EQ(csv.size(), 4u);
  // The export puts the newest payment first, so the refund follows the heading line. It keeps the
  // category and payment method of the sale it corrects, which is what lets that category's total
  // go down.
  EXPECT_EQ(csv[1],
            "GF-PAY-003,2025-06-10 09:30:00,,Walk-In Customer,REFUND of GF-PAY-002: 2x Whey,Supplement,Cash,CA-003,,"
            "-1000.00");
}

// Two sessions are booked, taking payments 1 and 2. The first is cancelled with its money
// returned, which adds payment 3; the second without, which adds none, so the state ends with
// three payments.
TEST_F(MoneyRoutes, CancellingAPTSessionWithAndWithoutARefund) {
  const int coach = AddTrainer("Coach Otieno", 40);
  const auto book = [&](const char* client) {
    return PostJson("/api/pt-session", {{"trainer_id", coach}, {"member_name", client}, {"fee", 2000}})["session"]
                   ["id"]
                       .get<int>();
  };
  const int first = book("Amina");
  const int second = book("Brian");

  // The refund is asked for with the text "yes" and no amount is named: the whole fee of 2000 goes
  // back.
  const Json with_refund =
      PostJson("/api/pt-session-cancel", {{"session_id", first}, {"refund", "yes"}, {"reason", "Trainer ill"}});
  EXPECT_EQ(KeysOf(with_refund), (Keys{"ok", "session", "refund"}));
  EXPECT_EQ(with_refund["session"]["status"], "Cancelled");
  // The state lists the latest session first, so the one booked first is at index 1.
  EXPECT_EQ(with_refund["session"], State()["pt_sessions"][1]);
  EXPECT_EQ(KeysOf(with_refund["refund"]), kCorrectionKeys);
  EXPECT_EQ(with_refund["refund"]["kind"], "refund");
  EXPECT_EQ(with_refund["refund"]["amount"], -2000);
  EXPECT_EQ(with_refund["refund"]["original"]["receipt_no"], "GF-PAY-001");

  const Json without_refund = PostJson("/api/pt-session-cancel", {{"session_id", second}});
  EXPECT_EQ(without_refund["refund"], nullptr);
  EXPECT_EQ(without_refund["session"]["status"], "Cancelled");
  EXPECT_EQ(State()["payments"].size(), 3u);
  // Cancelled sessions leave the trainer's payout.
  EXPECT_EQ(State()["kpis"]["trainer_payouts"], 0);

  EXPECT_EQ(PostJson("/api/pt-session-cancel", {{"session_id", second}}, 400)["error"],
            "This PT session is already cancelled.");
  EXPECT_EQ(PostJson("/api/pt-session-cancel", {{"session_id", 77}}, 400)["error"], "PT session not found.");
  EXPECT_EQ(PostJson("/api/pt-session-cancel", {{"session_id", Json::array({1})}}, 400), kBadBody);
}

// The membership line extends the current term instead of starting today: 2025-05-21 plus 30 days
// is 2025-06-20, and 30 more give 2025-07-20, where counting from 2025-06-10 would give
// 2025-07-10. The total is 2 x 1500 + 2500 = 5500, as a line without qty is sold once.
TEST_F(MoneyRoutes, TheTillSellsSeveralLinesAndRenewsTheMember) {
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  const int whey = AddPlan("Whey <Vanilla>", "Supplement", 0, 1500, 5);
  const int pass = AddPlan("Day Pass", "Day Pass", 1, 500);
  const Json amina = Register("Amina", monthly, "2025-05-21")["member"];
  EXPECT_EQ(amina["expiry_date"], "2025-06-20");

  const Json sale = PostJson("/api/till-sale", {{"member_id", amina["id"]},
                                                {"payment_method", "M-Pesa"},
                                                {"reference_no", "QWE123"},
                                                {"lines", {{{"plan_id", whey}, {"qty", 2}}, {{"plan_id", monthly}}}}});
  EXPECT_EQ(KeysOf(sale), (Keys{"ok", "sale_id", "receipt_no", "total", "lines", "member"}));
  EXPECT_EQ(sale["receipt_no"], "GF-SALE-000001");
  EXPECT_EQ(sale["total"], 5500);
  EXPECT_EQ(sale["member"]["expiry_date"], "2025-07-20");
  EXPECT_EQ(sale["member"], State()["members"][0]);
  ASSERT_EQ(sale["lines"].size(), 2u);
  // Sales and payments are numbered separately: this is sale 1, while its lines take payments from
  // 2 on, the registration having taken 1. valid_until is empty for goods and holds the new expiry
  // date for the membership line.
  EXPECT_EQ(sale["lines"][0], (Json{{"line_no", 1},
                                    {"plan_id", whey},
                                    {"item_name", "2x Whey <Vanilla>"},
                                    {"category", "Supplement"},
                                    {"qty", 2},
                                    {"unit_price", 1500},
                                    {"amount", 3000},
                                    {"payment_id", 2},
                                    {"receipt_no", "GF-PAY-002"},
                                    {"valid_until", ""}}));
  EXPECT_EQ(sale["lines"][1]["category"], "Renewal");
  EXPECT_EQ(sale["lines"][1]["valid_until"], "2025-07-20");

  const Json walk_in = PostJson("/api/till-sale", {{"customer_name", "Guest"}, {"lines", {{{"plan_id", pass}}}}});
  EXPECT_FALSE(walk_in.contains("member"));
  EXPECT_EQ(walk_in["receipt_no"], "GF-SALE-000002");

  // The lambda runs at once so that the text can be const. Each of the 51 lines would sell by
  // itself, as the guest's sale above shows, so the body is refused for their number.
  const std::string fifty_one = [&] {
    Json lines = Json::array();
    for (int i = 0; i < 51; ++i) lines.push_back({{"plan_id", pass}});
    return Json{{"lines", lines}}.dump();
  }();
  const std::string bad_bodies[] = {
      R"({})",
      R"({"lines":[]})",
      R"({"lines":"whey"})",
      R"({"lines":[1]})",
      R"({"lines":[{"plan_id":1,"qty":0}]})",
      R"({"lines":[{"plan_id":1,"qty":1000}]})",
      R"({"lines":[{"plan_id":[1]}]})",
      R"({"member_id":-1,"lines":[{"plan_id":1}]})",
      fifty_one,
  };
  // Taken after the two good sales, so a payment or a new expiry date left behind by a refused
  // sale would show in the comparison at the end. The first sale took 2 of the 5 units of whey,
  // which leaves the 3 named in the stock message below.
  const Json state_before = State();
  for (const std::string& body : bad_bodies) {
    const auto reply = Post("/api/till-sale", body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << body;
    EXPECT_EQ(BodyJson(reply), kBadBody) << body;
  }
  // A line that fails after others were sold: its own message, and nothing of the sale is left.
  EXPECT_EQ(PostJson("/api/till-sale", {{"member_id", amina["id"]},
                                        {"lines", {{{"plan_id", monthly}}, {{"plan_id", pass}}, {{"plan_id", whey},
                                                                                                  {"qty", 4}}}}},
                     400),
            (Json{{"ok", false}, {"error", "Insufficient stock for Whey <Vanilla>: only 3 unit(s) available."}}));
  // A membership needs someone whose term it extends, so it is refused without a member, whereas
  // the day pass above was sold to a guest.
  EXPECT_EQ(PostJson("/api/till-sale", {{"lines", {{{"plan_id", monthly}}}}}, 400)["error"],
            "Choose the member this membership is for.");
  EXPECT_EQ(State(), state_before);
}

// The registration runs to 2025-07-10 and the renewal at the till to 2025-08-09, the date the
// receipt shows. The characters & and < in the club's and the plan's names tell the forms apart:
// HTML escapes them, while the printer text keeps the plan's name as it is.
TEST_F(MoneyRoutes, TheTillReceiptInItsThreeForms) {
  TGymSettings settings;
  // Loads the stored settings first, so that saving changes two fields and leaves the others
  // alone.
  Db().GetSettings(settings);
  settings.club_name = "Iron & Oak";
  settings.receipt_footer = "Karibu tena";
  std::string error;
  ASSERT_TRUE(Db().SaveSettings(settings, error)) << error;
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  const int whey = AddPlan("Whey <Vanilla>", "Supplement", 0, 1500, 5);
  const int amina = Register("Amina", monthly)["member"]["id"];
  PostJson("/api/till-sale", {{"member_id", amina}, {"lines", {{{"plan_id", whey}, {"qty", 2}}, {{"plan_id", monthly}}}}});
  PostJson("/api/till-sale", {{"customer_name", "Guest"}, {"lines", {{{"plan_id", whey}}}}});

  const auto page = Get("/api/till-receipt/gf-sale-000001");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  for (const char* expected :
       {"<title>Receipt GF-SALE-000001 \xE2\x80\x94 Iron &amp; Oak</title>", "SALE RECEIPT", "2x Whey &lt;Vanilla&gt;",
        "GF-PAY-002", "valid until 2025-08-09", "KES 5,500.00", "<span>Member #:</span><strong>GF-1001</strong>",
        "QR-GF-1001", "Karibu tena", "href=\"?format=escpos\""}) {
    EXPECT_NE(page->body.find(expected), std::string::npos) << expected;
  }

  const Json json = BodyJson(Get("/api/till-receipt/1?format=JSON"));
  EXPECT_EQ(KeysOf(json), (Keys{"ok", "sale_id", "receipt_no", "html", "escpos"}));
  EXPECT_EQ(json["receipt_no"], "GF-SALE-000001");
  EXPECT_NE(page->body.find(json["html"].get<std::string>()), std::string::npos) << "the page holds the card";

  const auto text = Get("/api/till-receipt/GF-SALE-000001?format=thermal");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(text->body, json["escpos"]);
  std::istringstream lines(text->body);
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), 42u) << line;
    found.push_back(line);
  }
  // Label and value stand at the two edges of a 42-character line: 11 for "Receipt No:" and 14 for
  // the number leave 17 spaces between them. Whole lines are compared, so one space more or fewer
  // fails.
  for (const std::string& expected : {std::string("Receipt No:") + std::string(42 - 11 - 14, ' ') + "GF-SALE-000001",
                                     std::string("2x Whey <Vanilla>"),
                                     std::string("TOTAL PAID:") + std::string(42 - 11 - 12, ' ') + "KES 5,500.00",
                                     std::string("Member #:") + std::string(42 - 9 - 7, ' ') + "GF-1001"}) {
    EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end()) << expected << "\n" << text->body;
  }

  // A sale without a member has no member number and no check-in code.
  const auto walk_in = Get("/api/till-receipt/GF-SALE-000002");
  ASSERT_TRUE(walk_in);
  EXPECT_EQ(walk_in->body.find("Member #:"), std::string::npos);
  EXPECT_EQ(walk_in->body.find("SCAN AT CHECK-IN DESK"), std::string::npos);
  EXPECT_NE(walk_in->body.find("<span>Customer:</span><strong>Guest</strong>"), std::string::npos);

  // A payment's receipt number is not a sale's: GF-PAY-001 exists, yet it is not found here.
  for (const char* missing : {"/api/till-receipt/GF-SALE-000009", "/api/till-receipt/", "/api/till-receipt/GF-PAY-001"}) {
    const auto reply = Get(missing);
    ASSERT_TRUE(reply) << missing;
    EXPECT_EQ(reply->status, 404) << missing;
    EXPECT_EQ(BodyJson(reply), (Json{{"ok", false}, {"error", "Receipt not found."}})) << missing;
  }
}

// Three payments make the day: 2500 in cash, 500 by card and the void of -500, which is booked to
// the original's method. So gross is 3000, corrections are -500 and net is 2500, and Card shows
// two payments with an amount of 0.
TEST_F(MoneyRoutes, TheCashUpAndItsDownload) {
  const int monthly = AddPlan("Monthly", "Membership", 30, 2500);
  const int pass = AddPlan("Day Pass", "Day Pass", 1, 500);
  const int amina = Register("Amina", monthly)["member"]["id"];  // GF-PAY-001 Cash 2500
  Sell(pass, 1, "Card");                                           // GF-PAY-002 Card 500
  PostJson("/api/checkin", {{"member_id", amina}});
  Correct({{"payment_id", 2}, {"kind", "void"}, {"reason", "=HYPERLINK(\"http://x\",\"y\")"}});  // GF-PAY-003

  const Json cash_up = BodyJson(Get("/api/cash-up"));
  EXPECT_EQ(KeysOf(cash_up), (Keys{"ok", "date", "currency", "gross", "corrections", "net", "by_method", "by_staff",
                                   "corrections_list", "checkins", "new_members"}));
  EXPECT_EQ(cash_up["date"], "2025-06-10");
  EXPECT_EQ(cash_up["currency"], "KES");
  EXPECT_EQ(cash_up["gross"], 3000);
  EXPECT_EQ(cash_up["corrections"], -500);
  EXPECT_EQ(cash_up["net"], 2500);
  EXPECT_EQ(cash_up["by_method"], (Json{{{"method", "Card"}, {"count", 2}, {"amount", 0}},
                                        {{"method", "Cash"}, {"count", 1}, {"amount", 2500}}}));
  EXPECT_EQ(cash_up["corrections_list"], (Json{{{"receipt_no", "GF-PAY-003"},
                                                {"original_receipt_no", "GF-PAY-002"},
                                                {"kind", "void"},
                                                {"amount", -500},
                                                {"reason", "=HYPERLINK(\"http://x\",\"y\")"},
                                                {"staff", "Front desk"},
                                                {"created_at", "2025-06-10 09:30:00"}}}));
  EXPECT_EQ(cash_up["by_staff"], (Json{{{"staff", "Front desk"}, {"count", 3}, {"amount", 2500}}}));
  EXPECT_EQ(cash_up["checkins"], 1);
  EXPECT_EQ(cash_up["new_members"], 1);
  // Without a date the route takes today, so both forms give the same document. A day without
  // payments gives a net of 0 and not an error.
  EXPECT_EQ(BodyJson(Get("/api/cash-up?date=2025-06-10")), cash_up);
  EXPECT_EQ(BodyJson(Get("/api/cash-up?date=2025-06-09"))["net"], 0);

  const auto download = Get("/api/cash-up/export?date=2025-06-10");
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 200);
  EXPECT_EQ(download->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  EXPECT_EQ(download->get_header_value("Content-Disposition"), "attachment; filename=\"zevaro_fit_cash_up_2025-06-10.csv\"");
  const std::vector<std::string> csv = CsvLines("/api/cash-up/export");
  // Each row has ten columns, with unused ones left empty. The last two strings have no comma
  // between them and join into one row. There the quotes inside the reason are doubled, as CSV
  // requires, and an apostrophe goes before the equals sign.
  const std::vector<std::string> expected = {
      "Date,Section,Name,Count,Amount,Original Receipt,Kind,Reason,Staff,Created At",
      "2025-06-10,Summary,Gross,,3000.00,,,,,",
      "2025-06-10,Summary,Corrections,1,-500.00,,,,,",
      "2025-06-10,Summary,Net,,2500.00,,,,,",
      "2025-06-10,Summary,Check-ins,1,,,,,,",
      "2025-06-10,Summary,New members,1,,,,,,",
      "2025-06-10,By method,Card,2,0.00,,,,,",
      "2025-06-10,By method,Cash,1,2500.00,,,,,",
      "2025-06-10,By staff,Front desk,3,2500.00,,,,,",
      // The reason would run as a formula in a spreadsheet: it is written as text.
      "2025-06-10,Correction,GF-PAY-003,,-500.00,GF-PAY-002,void,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\","
      "Front desk,2025-06-10 09:30:00",
  };
  EXPECT_EQ(csv, expected);

  // 2025-02-30 has the right form but is no real day, and 2025-06-10x begins with a good date, so
  // neither the form nor a good start is enough.
  for (const char* date : {"2025-6-1", "yesterday", "2025-02-30", "2025-06-10x", "2025/06/10"}) {
    for (const std::string route : {"/api/cash-up?date=", "/api/cash-up/export?date="}) {
      const auto reply = Get(route + date);
      ASSERT_TRUE(reply) << route << date;
      EXPECT_EQ(reply->status, 400) << route << date;
      EXPECT_EQ(BodyJson(reply), kBadBody) << route << date;
    }
  }
}

}  // namespace
