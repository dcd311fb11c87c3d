// Report previews: request reading, each kind's rows, figures and markup, the row limit (with figures over
// the whole window), the money sums and the assembled HTML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "club_records_fixture.h"
#include "documents/receipt_formatter.h"
#include "text_search.h"

namespace {

using F = TReceiptFormatter;
using Json = nlohmann::ordered_json;

// Runs each preview against the database of ClubRecordsTest, which the tests fill first through
// the Add helpers. The expected values rest on a current date of 2025-06-10, which is also the end
// of the default window.
class ReportPreviewTest : public ClubRecordsTest {
 protected:
  Json Preview(const std::string& kind, const std::string& from = "2025-06-01", const std::string& to = "2025-06-10") {
    return F::BuildReportPreview(Db(), kind, from, to);
  }
  static std::string Html(const Json& preview) { return preview["html"].get<std::string>(); }
};

TEST_F(ReportPreviewTest, ReadsKindAndWindowLeniently) {
  struct Case {
    std::string kind, from, to;
    std::string type, shown_from, shown_to, title;
  };
  // The kind is trimmed and matched without regard to case, and both "sales" and an empty kind
  // give revenue. An empty start becomes 2025-05-11, 30 days before 2025-06-10. Dates are not
  // checked as dates: "not a date", with ten characters, is kept and shown, while the shorter
  // "2025-1-1" and "soon" give way to the default.
  const Case cases[] = {
      {"Attendance ", "", "", "attendance", "2025-05-11", "2025-06-10", "CLUB ATTENDANCE & CHECK-IN DESK LOG"},
      {"sales", "2025-06-01", "2025-06-05", "revenue", "2025-06-01", "2025-06-05",
       "CLUB MEMBERSHIP, PT & SUPPLEMENT REVENUE STATEMENT"},
      {"", " 2025-06-01 ", "2025-1-1", "revenue", "2025-06-01", "2025-06-10",
       "CLUB MEMBERSHIP, PT & SUPPLEMENT REVENUE STATEMENT"},
      {" TRAINERS", "2025-06-01'", "soon", "trainers", "2025-06-01'", "2025-06-10",
       "PERSONAL TRAINER COMMISSIONS & PT PAYOUT STATEMENT"},
      {"EXPIRING", "not a date", "2025-12-31", "expiring", "not a date", "2025-12-31",
       "EXPIRING & EXPIRED MEMBERSHIPS ACTION REPORT"},
  };
  for (const Case& c : cases) {
    const Json preview = F::BuildReportPreview(Db(), c.kind, c.from, c.to);
    std::vector<std::string> keys;
    for (const auto& item : preview.items()) keys.push_back(item.key());
    // ordered_json yields its members in insertion order, so comparing the list of keys pins their
    // order as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"ok", "type", "from", "to", "title", "summary", "rows", "html"}));
    EXPECT_EQ(preview["ok"], true);
    EXPECT_EQ(preview["type"], c.type) << "'" << c.kind << "'";
    EXPECT_EQ(preview["from"], c.shown_from) << "'" << c.from << "'";
    EXPECT_EQ(preview["to"], c.shown_to) << "'" << c.to << "'";
    EXPECT_EQ(preview["title"], c.title);
    EXPECT_TRUE(Contains(Html(preview), "<div class=\"gf-rep-sub\">Window: " + F::HtmlEscape(c.shown_from) +
                                             " to " + F::HtmlEscape(c.shown_to) + "</div>"));
    EXPECT_TRUE(Contains(Html(preview), "margin-top:5px\">" + F::HtmlEscape(c.title) + "</div>"));
  }
}

TEST_F(ReportPreviewTest, EmptyReportsShowOneSpanningLineAndZeroFigures) {
  struct Case {
    std::string kind;
    Json summary;
    std::string figures;
    std::string empty_line;
  };
  // Each row holds the figures both as JSON and as they are displayed, since the units differ:
  // members, plain counts, or amounts in the club currency. The colspan has to equal the number of
  // table columns, 6 for attendance and 7 for the others, for the message to span the table.
  const Case cases[] = {
      {"expiring",
       {{"expiring_soon", 0}, {"expired", 0}, {"frozen", 0}, {"total_flagged", 0}},
       "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">Expiring Within 5 Days<strong>0 Members</strong></div>"
       "<div class=\"gf-rep-kpi\">Expired Plans<strong>0 Members</strong></div><div class=\"gf-rep-kpi\">Frozen "
       "Accounts<strong>0 Members</strong></div></div>",
       "<tr><td colspan=\"7\" style=\"text-align:center;color:#64748b\">All members are currently active with no "
       "upcoming expiries.</td></tr>"},
      {"attendance",
       {{"total_checkins", 0}, {"granted", 0}, {"day_passes", 0}, {"expired_alerts", 0}},
       "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">Total Visits<strong>0</strong></div><div "
       "class=\"gf-rep-kpi\">Access Granted<strong>0</strong></div><div class=\"gf-rep-kpi\">Walk-In Day "
       "Passes<strong>0</strong></div><div class=\"gf-rep-kpi\">Expired Alerts<strong>0</strong></div></div>",
       "<tr><td colspan=\"6\" style=\"text-align:center;color:#64748b\">No check-ins recorded in selected date "
       "window.</td></tr>"},
      {"trainers",
       {{"total_sessions", 0}, {"gross_pt_fees", 0.0}, {"trainer_payouts", 0.0}, {"club_net_share", 0.0}},
       "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">PT Sessions<strong>0</strong></div><div "
       "class=\"gf-rep-kpi\">Gross PT Fees<strong>KES 0.00</strong></div><div class=\"gf-rep-kpi\">Trainer "
       "Payouts<strong>KES 0.00</strong></div><div class=\"gf-rep-kpi\">Club Net Share<strong>KES "
       "0.00</strong></div></div>",
       "<tr><td colspan=\"7\" style=\"text-align:center;color:#64748b\">No trainers or PT sessions recorded in this "
       "period.</td></tr>"},
      {"revenue",
       {{"receipt_count", 0}, {"total_revenue", 0.0}, {"currency", "KES"}},
       "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">Period<strong>2025-06-01 to 2025-06-10</strong></div>"
       "<div class=\"gf-rep-kpi\">Total Receipts<strong>0</strong></div><div class=\"gf-rep-kpi\">Total "
       "Collections<strong>KES 0.00</strong></div></div>",
       "<tr><td colspan=\"7\" style=\"text-align:center;color:#64748b\">No revenue receipts found in selected date "
       "window.</td></tr>"},
  };
  for (const Case& c : cases) {
    const Json preview = Preview(c.kind);
    EXPECT_EQ(preview["summary"], c.summary) << c.kind;
    // An empty report must still carry an array here; a null would not compare equal to
    // Json::array().
    EXPECT_EQ(preview["rows"], Json::array()) << c.kind;
    // The closing tags in front tie the figures to the end of the header block, and the next check
    // requires the message to be the sole content of the table body.
    EXPECT_TRUE(Contains(Html(preview), "</div>    </div>  </div>" + c.figures)) << c.kind;
    EXPECT_TRUE(Contains(Html(preview), "</thead><tbody>" + c.empty_line + "</tbody></table></div>")) << c.kind;
  }
}

// The members are added out of order and come back by expiry date: 2025-06-01, 2025-06-13,
// 2026-01-01. The frozen member is flagged although that plan has months to run, the active one is
// left out, and a window in 2020 changes nothing.
TEST_F(ReportPreviewTest, ExpiringListsFlaggedMembersWhateverTheWindow) {
  AddMemberRow({"GF-1003", "Faith Frozen", "0700000003", "Annual", "2026-01-01", "Frozen"});
  AddMemberRow({"GF-1001", "Amina Wanjiru", "0700000001", "Monthly", "2025-06-13", "Expiring"});
  AddMemberRow({"GF-1002", "Brian <B> & Co", "0700000002", "Monthly", "2025-06-01", "Expired"});
  AddMemberRow({"GF-1004", "Active Anne", "0700000004", "Monthly", "2025-12-01", "Active"});

  const Json preview = Preview("expiring", "2020-01-01", "2020-01-31");
  EXPECT_EQ(preview["summary"], (Json{{"expiring_soon", 1}, {"expired", 1}, {"frozen", 1}, {"total_flagged", 3}}));
  ASSERT_EQ(preview["rows"].size(), 3u);
  // Days left are counted from 2025-06-10 and go negative after expiry: 2025-06-01 gives -9,
  // 2025-06-13 gives 3 and 2026-01-01 gives 205. The JSON row keeps the name raw; escaping happens
  // only in the HTML below.
  EXPECT_EQ(preview["rows"][0], (Json{{"member_no", "GF-1002"},
                                      {"full_name", "Brian <B> & Co"},
                                      {"phone", "0700000002"},
                                      {"plan_name", "Monthly"},
                                      {"expiry_date", "2025-06-01"},
                                      {"status", "Expired"},
                                      {"days_left", -9}}));
  EXPECT_EQ(preview["rows"][1]["days_left"], 3);
  EXPECT_EQ(preview["rows"][2]["member_no"], "GF-1003");
  EXPECT_EQ(preview["rows"][2]["days_left"], 205);
  EXPECT_TRUE(Contains(Html(preview),
                       "<tbody><tr><td><code>GF-1002</code></td><td><strong>Brian &lt;B&gt; &amp; Co</strong></td>"
                       "<td>0700000002</td><td>Monthly</td><td>2025-06-01</td><td><strong>Expired</strong></td>"
                       "<td class=\"gf-num\">-9 d</td></tr><tr><td><code>GF-1001</code>"));
  EXPECT_TRUE(Contains(Html(preview), "Expiring Within 5 Days<strong>1 Members</strong>"));
  EXPECT_FALSE(Contains(Html(preview), "Active Anne"));
}

TEST_F(ReportPreviewTest, AttendanceListsTheWindowNewestFirstWithCounts) {
  // One second before the window opens, so it must be left out, while the visit at 21:45 on
  // 2025-06-10 must be kept: the closing date covers its whole day and not just midnight.
  AddCheckinRow({"2025-05-31 23:59:59", "GF-1001", "Before Window", "QR Scan", "Granted", ""});
  AddCheckinRow({"2025-06-01 06:00:00", "GF-1001", "Amina Wanjiru", "QR Scan", "Granted", ""});
  AddCheckinRow({"2025-06-03 07:30:15", "WALK-IN", "Guest", "Walk-In", "Day Pass", "Paid Day Pass (GF-PAY-002)"});
  AddCheckinRow({"2025-06-04 08:00:00", "GF-1002", "Brian", "Search", "Expired", "<late> & \"tired\""});
  AddCheckinRow({"2025-06-05 09:00:00", "GF-1003", "Faith", "NFC", "Frozen", ""});
  AddCheckinRow({"2025-06-10 21:45:00", "GF-1001", "Amina Wanjiru", "QR Scan", "Granted", ""});

  const Json preview = Preview("attendance");
  // Expired alerts cover the frozen visit as well as the expired one, which is why they number 2.
  // With 2 granted and 1 day pass, the three groups add up to the total of 5.
  EXPECT_EQ(preview["summary"],
            (Json{{"total_checkins", 5}, {"granted", 2}, {"day_passes", 1}, {"expired_alerts", 2}}));
  ASSERT_EQ(preview["rows"].size(), 5u);
  EXPECT_EQ(preview["rows"][0]["checkin_time"], "2025-06-10 21:45:00");
  EXPECT_EQ(preview["rows"][4]["member_name"], "Amina Wanjiru");
  EXPECT_EQ(preview["rows"][2], (Json{{"checkin_time", "2025-06-04 08:00:00"},
                                      {"member_no", "GF-1002"},
                                      {"member_name", "Brian"},
                                      {"method", "Search"},
                                      {"access_result", "Expired"},
                                      {"notes", "<late> & \"tired\""}}));
  // The table cuts the time to the minute, 2025-06-04 08:00, whereas the JSON row keeps the
  // seconds. The notes are escaped here and raw in the JSON.
  EXPECT_TRUE(Contains(Html(preview),
                       "<tr><td>2025-06-04 08:00</td><td><code>GF-1002</code></td><td><strong>Brian</strong></td>"
                       "<td>Search</td><td><strong>Expired</strong></td><td>&lt;late&gt; &amp; &quot;tired&quot;</td>"
                       "</tr>"));
  EXPECT_FALSE(Contains(Html(preview), "Before Window"));
  EXPECT_TRUE(Contains(Html(preview), "Total Visits<strong>5</strong>"));
}

TEST_F(ReportPreviewTest, PreviewsListTheNewest250ButCountAndTotalTheWholeWindow) {
  AddManyCheckins(300);  // every third one an expired alert
  AddCheckinRow({"2025-06-11 06:00:00", "GF-1001", "After Window", "QR Scan", "Granted", ""});
  const Json attendance = Preview("attendance");
  EXPECT_EQ(attendance["rows"].size(), 250u);
  // The figures come from all 300 visits: every third is an alert, so 100 alerts and 200 granted.
  // Counting just the 250 listed rows would give smaller numbers. The visit on 2025-06-11 falls
  // after the window and is in neither.
  EXPECT_EQ(attendance["summary"],
            (Json{{"total_checkins", 300}, {"granted", 200}, {"day_passes", 0}, {"expired_alerts", 100}}));
  EXPECT_EQ(attendance["rows"][0]["notes"], "visit 300");
  // With the newest first, index 0 is visit 300 and index 249 is 300 - 249 = 51, so the 50 oldest
  // visits are the ones cut.
  EXPECT_EQ(attendance["rows"][249]["notes"], "visit 51");
  // Header cells use th, so this pattern matches body rows alone and shows that the HTML table is
  // cut to the same 250 as the JSON rows.
  EXPECT_EQ(CountOf(Html(attendance), "<tr><td>"), 250u);
  EXPECT_TRUE(Contains(Html(attendance),
                       "Expired Alerts<strong>100</strong></div></div>  <div class=\"gf-rep-sub\" "
                       "style=\"margin-bottom:8px\">Showing the newest 250 of 300 check-ins; the figures above cover "
                       "all of them.</div>  <table class=\"gf-rep-tbl\">"));

  AddManyPayments(300);
  // It has the highest receipt number but is dated a second before the window, so it would head
  // the list if receipts were picked by number alone, and its 500 would show up in the total.
  AddPaymentRow({"GF-PAY-900", "2025-05-31 23:59:59", "", "Before", "Shake", "Supplement", 500, "Cash", "", ""});
  const Json revenue = Preview("revenue");
  EXPECT_EQ(revenue["rows"].size(), 250u);
  EXPECT_EQ(revenue["summary"], (Json{{"receipt_count", 300}, {"total_revenue", 3003.0}, {"currency", "KES"}}));
  EXPECT_EQ(revenue["rows"][0]["receipt_no"], "GF-PAY-300");
  EXPECT_EQ(revenue["rows"][249]["receipt_no"], "GF-PAY-051");
  EXPECT_TRUE(Contains(Html(revenue), "Total Receipts<strong>300</strong>"));
  EXPECT_TRUE(Contains(Html(revenue),
                       "Total Collections<strong>KES 3,003.00</strong></div></div>  <div class=\"gf-rep-sub\" "
                       "style=\"margin-bottom:8px\">Showing the newest 250 of 300 receipts; the figures above cover "
                       "all of them.</div>  <table"));
}

TEST_F(ReportPreviewTest, AWindowThatFitsTheListingSaysNothingAboutTheLimit) {
  // Exactly at the limit: 250 rows out of 250 hide nothing, so the note must not appear. A
  // comparison that included equality would wrongly announce a cut list.
  AddManyCheckins(250);
  const Json attendance = Preview("attendance");
  EXPECT_EQ(attendance["rows"].size(), 250u);
  EXPECT_EQ(attendance["summary"]["total_checkins"], 250);
  EXPECT_FALSE(Contains(Html(attendance), "Showing the newest"));
  // The table follows the figures directly, with no empty element left where the note would stand.
  EXPECT_TRUE(Contains(Html(attendance), "</strong></div></div>  <table class=\"gf-rep-tbl\">"));
}

TEST_F(ReportPreviewTest, TrainersCountCancelledSessionsButNotTheirMoney) {
  const int grace = AddTrainerRow("Grace Achieng", "Strength & Conditioning", 40);
  const int zed = AddTrainerRow("Zed Cancelled", "HIIT & Boxing", 35);
  AddTrainerRow("Abel Idle", "Yoga & Mobility", 50);
  AddSessionRow(grace, "2025-06-02", 2000, 800, "Completed");
  AddSessionRow(grace, "2025-06-09", 1500, 600, "Scheduled");
  AddSessionRow(grace, "2025-06-05", 1000, 400, "Cancelled");
  AddSessionRow(grace, "2025-05-20", 5000, 2000, "Completed");  // outside the window
  AddSessionRow(zed, "2025-06-03", 3000, 1050, "Cancelled");

  const Json preview = Preview("trainers");
  // Four sessions are counted, 3 for Grace and 1 for Zed, cancelled ones included. The money
  // leaves the cancelled ones out: fees of 2000 + 1500 = 3500, payouts of 800 + 600 = 1400, and
  // the club keeps the difference, 2100. A scheduled session already counts in full.
  EXPECT_EQ(preview["summary"], (Json{{"total_sessions", 4},
                                      {"gross_pt_fees", 3500.0},
                                      {"trainer_payouts", 1400.0},
                                      {"club_net_share", 2100.0}}));
  ASSERT_EQ(preview["rows"].size(), 3u);
  EXPECT_EQ(preview["rows"][0], (Json{{"trainer_name", "Grace Achieng"},
                                      {"specialty", "Strength & Conditioning"},
                                      {"commission_pct", 40.0},
                                      {"sessions", 3},
                                      {"gross_fees", 3500.0},
                                      {"trainer_payout", 1400.0},
                                      {"club_share", 2100.0}}));
  // Equal payouts fall back to the name: Abel before Zed.
  EXPECT_EQ(preview["rows"][1]["trainer_name"], "Abel Idle");
  // A trainer with no session in the window still gets a row, with zeros, so the report lists the
  // idle ones too.
  EXPECT_EQ(preview["rows"][1]["sessions"], 0);
  EXPECT_EQ(preview["rows"][2]["trainer_name"], "Zed Cancelled");
  EXPECT_EQ(preview["rows"][2]["sessions"], 1);
  EXPECT_EQ(preview["rows"][2]["gross_fees"], 0.0);
  // The commission percentage is shown with one decimal, and a trainer whose only session was
  // cancelled shows a count of 1 beside amounts of zero.
  EXPECT_TRUE(Contains(Html(preview),
                       "<tr><td><strong>Zed Cancelled</strong></td><td>HIIT &amp; Boxing</td><td class=\"gf-num\">"
                       "35.0%</td><td class=\"gf-num\">1</td><td class=\"gf-num\">KES 0.00</td><td class=\"gf-num\">"
                       "<strong>KES 0.00</strong></td><td class=\"gf-num\">KES 0.00</td></tr>"));
  EXPECT_TRUE(Contains(Html(preview), "Club Net Share<strong>KES 2,100.00</strong>"));
}

TEST_F(ReportPreviewTest, RevenueRoundsTheRunningTotalToCentsAtEveryAddition) {
  // Listed newest first, so the total is 0.1 + 0.2 + 0.3 in that order.
  AddPaymentRow({"GF-PAY-001", "2025-06-02 10:00:00", "GF-1001", "Amina", "Protein Bar", "Supplement", 0.3, "Cash",
                 "CA-001", ""});
  // The amounts are entered so that the order of addition matters. Oldest first, 0.3 + 0.2 + 0.1
  // comes to 0.6 in doubles even without rounding; only the newest-first order, 0.1 + 0.2 + 0.3,
  // exposes a missing rounding step.
  AddPaymentRow({"GF-PAY-002", "2025-06-03 10:00:00", "", "Guest", "Shake", "Supplement", 0.2, "Card", "CD-002", ""});
  AddPaymentRow({"GF-PAY-003", "2025-06-09 18:30:00", "GF-1002", "Brian & Co", "Gold, Monthly", "Membership", 0.1,
                 "M-Pesa", "QJK7", "2025-07-09"});
  AddPaymentRow({"GF-PAY-004", "2025-06-11 08:00:00", "", "Tomorrow", "Shake", "Supplement", 99, "Cash", "", ""});

  const Json preview = Preview("revenue");
  // 0.1 + 0.2 + 0.3 summed in doubles is 0.6000000000000001; cents after each addition keep it 0.6.
  EXPECT_EQ(preview["summary"], (Json{{"receipt_count", 3}, {"total_revenue", 0.6}, {"currency", "KES"}}));
  ASSERT_EQ(preview["rows"].size(), 3u);
  EXPECT_EQ(preview["rows"][0], (Json{{"receipt_no", "GF-PAY-003"},
                                      {"created_at", "2025-06-09 18:30:00"},
                                      {"member_name", "Brian & Co"},
                                      {"item_name", "Gold, Monthly"},
                                      {"category", "Membership"},
                                      {"payment_method", "M-Pesa"},
                                      {"reference_no", "QJK7"},
                                      {"amount", 0.1}}));
  // The table shortens the creation time to its date and puts the reference in brackets after the
  // payment method; the JSON row keeps these as separate, complete values.
  EXPECT_TRUE(Contains(Html(preview),
                       "<tbody><tr><td><code>GF-PAY-003</code></td><td>2025-06-09</td><td><strong>Brian &amp; Co"
                       "</strong></td><td>Gold, Monthly</td><td>Membership</td><td>M-Pesa (QJK7)</td>"
                       "<td class=\"gf-num\"><strong>KES 0.10</strong></td></tr>"));
  EXPECT_TRUE(Contains(Html(preview), "Total Collections<strong>KES 0.60</strong>"));
}

TEST_F(ReportPreviewTest, ApostropheInADateSelectsAsWithoutItButIsShownAsGiven) {
  AddPaymentRow({"GF-PAY-001", "2025-06-04 10:00:00", "", "Early", "Shake", "Supplement", 5, "Cash", "", ""});
  AddPaymentRow({"GF-PAY-002", "2025-06-06 10:00:00", "", "Inside", "Shake", "Supplement", 7, "Cash", "", ""});

  // Whatever follows the apostrophe must stay part of the date text being compared and never act
  // as a condition of its own. If it did, the receipt of 2025-06-04 would be listed too and the
  // row count would not be 1.
  const Json preview = Preview("revenue", "2025-06-'05", "2025-06-10' OR '1'='1");
  EXPECT_EQ(preview["from"], "2025-06-'05");
  EXPECT_EQ(preview["to"], "2025-06-10' OR '1'='1");
  // The window is "2025-06-05" to "2025-06-10 OR 1=1": the text compare keeps the 6th, drops the 4th.
  ASSERT_EQ(preview["rows"].size(), 1u);
  EXPECT_EQ(preview["rows"][0]["member_name"], "Inside");
  // The window is shown as it was given, apostrophes included, since HtmlEscape leaves that
  // character unchanged.
  EXPECT_TRUE(Contains(Html(preview), "Window: 2025-06-'05 to 2025-06-10' OR '1'='1</div>"));
}

TEST_F(ReportPreviewTest, RendersOneStyledBlockWithTheClubHeader) {
  TGymSettings settings;
  // The stored settings are loaded first and then altered, so the fields not set here keep their
  // stored values when saved. The expected "Main Fitness Floor" and the KES currency come from
  // those.
  Db().GetSettings(settings);
  settings.club_name = "Fit & Fab";
  settings.phone = "0700 111 222";
  settings.tax_pin = "P051<X>";
  settings.brand_color = "#dc2626";
  std::string error;
  // BuildReportPreview takes no settings and reads them through the database, so the changes have
  // to be saved before the preview is built. A failed save stops the test here instead of
  // producing a confusing difference in the HTML.
  ASSERT_TRUE(Db().SaveSettings(settings, error)) << error;

  const Json preview = Preview("revenue");
  // The whole block is compared, down to the spaces between elements. The style part comes from
  // ReportStyle with the saved colour, which proves that the colour reaches it; the wording of the
  // style itself is checked in the next test.
  const std::string expected =
      F::ReportStyle("#dc2626") +
      "<div class=\"gf-rep\">  <div class=\"gf-rep-hdr\">    <div><h2 class=\"gf-rep-h1\">Fit &amp; Fab</h2>"
      "      <div class=\"gf-rep-sub\">Main Fitness Floor &bull; 0700 111 222 &bull; PIN: P051&lt;X&gt;</div>"
      "    </div>    <div style=\"text-align:right\"><span class=\"gf-rep-badge\">ZEVARO FIT REPORT</span>"
      "      <div style=\"font-weight:900;font-size:12.5px;margin-top:5px\">CLUB MEMBERSHIP, PT &amp; SUPPLEMENT "
      "REVENUE STATEMENT</div>      <div class=\"gf-rep-sub\">Window: 2025-06-01 to 2025-06-10</div>    </div>"
      "  </div><div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">Period<strong>2025-06-01 to 2025-06-10"
      "</strong></div><div class=\"gf-rep-kpi\">Total Receipts<strong>0</strong></div><div class=\"gf-rep-kpi\">"
      "Total Collections<strong>KES 0.00</strong></div></div>  <table class=\"gf-rep-tbl\"><thead><tr><th>Receipt #"
      "</th><th>Date</th><th>Member / Guest</th><th>Plan / Item</th><th>Category</th><th>Payment &amp; Ref</th>"
      "<th class=\"gf-num\">Amount</th></tr></thead><tbody><tr><td colspan=\"7\" style=\"text-align:center;"
      "color:#64748b\">No revenue receipts found in selected date window.</td></tr></tbody></table></div>";
  EXPECT_EQ(Html(preview), expected);
}

TEST(ReportStyle, UsesTheEscapedColourTwiceAndPlainPercentSigns) {
  const std::string style = F::ReportStyle("#15803d");
  EXPECT_TRUE(style.starts_with("<style>.gf-rep{background:#ffffff;color:#0f172a;max-width:900px;"));
  EXPECT_TRUE(style.ends_with(".gf-num{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}"
                              "</style>"));
  EXPECT_TRUE(Contains(style, "border-bottom:3px solid #15803d;padding-bottom:14px"));
  EXPECT_TRUE(Contains(style, ".gf-rep-badge{display:inline-block;background:#15803d;color:#fff;"));
  EXPECT_TRUE(Contains(style, ".gf-rep-tbl{width:100%;border-collapse:collapse;"));
  // Doubled percent signs are how a printf format writes a single one. Left in the output they
  // would spoil rules such as width:100%.
  EXPECT_FALSE(Contains(style, "%%"));
  // The style is handed a colour from the settings, so a quote or an angle bracket in it must come
  // out as an entity; a raw "<" could otherwise help to close the style element early.
  EXPECT_TRUE(Contains(F::ReportStyle("x\"}<"), "background:x&quot;}&lt;;color:#fff"));
}

}  // namespace
