// Trainer commissions: every trainer with the window's sessions, fees, payout and the club's share.
#include "documents/fixed_decimals.h"
#include "documents/receipt_formatter.h"
#include "documents/report_kinds.h"
#include "documents/report_queries.h"
#include "documents/slot_text.h"

namespace {

// The text and money cells open with "<td%s>" or "<td class="gf-num"%s>": the slot takes the listing's mark
// for that cell (negative money starts with "-"). The rate and the session count are never negative.
constexpr const char* kRowPattern =
    "<tr><td%s><strong>%s</strong></td><td%s>%s</td><td class=\"gf-num\">%s%</td><td class=\"gf-num\">%s</td>"
    "<td class=\"gf-num\"%s>%s</td><td class=\"gf-num\"%s><strong>%s</strong></td><td class=\"gf-num\"%s>%s</td></tr>";
// Four slots, in the order sessions, gross fees, payouts, club share; the values passed below must
// keep both the order and the number.
constexpr const char* kFiguresPattern =
    "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">PT Sessions<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Gross PT Fees<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Trainer Payouts<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Club Net Share<strong>%s</strong></div></div>";

}  // namespace

// Builds the statement in one pass: each trainer's row is listed and added to the totals in the
// same loop. That works because this query takes no row limit; a limit here would shrink the
// figures too. The listing only decides how cells are marked.
TReportBody BuildTrainersReport(TGymFitDB& db, const TGymSettings& settings, const TReportRequest& request,
                                const TReportListing& listing) {
  using F = TReceiptFormatter;
  const auto mark = [&](const std::string& text) { return TextCellMark(listing, text); };
  // Formats and escapes an amount for display; money_mark judges the same formatted text before
  // escaping. Both must be given the same amount, or a cell's mark would not match what it shows.
  const auto money = [&](double amount) { return F::HtmlEscape(TGymFitDB::FormatMoney(amount, settings.currency)); };
  const auto money_mark = [&](double amount) {
    return TextCellMark(listing, TGymFitDB::FormatMoney(amount, settings.currency));
  };
  TReportBody report;
  report.title = "PERSONAL TRAINER COMMISSIONS & PT PAYOUT STATEMENT";
  int total_sessions = 0;
  double gross_total = 0;
  double payout_total = 0;
  // A trainer without sessions in the window still comes back, with a count of 0 and zero sums, so
  // the columns read below hold numbers for every trainer.
  SQLite::Statement query = db.OpenQuery(kTrainerStatementSql);
  BindReportWindow(query, request);
  while (query.executeStep()) {
    const std::string name = query.getColumn("full_name").getString();
    const std::string specialty = query.getColumn("specialty").getString();
    const double commission_pct = query.getColumn("commission_pct").getDouble();
    const int sessions = query.getColumn("sess_count").getInt();
    const double gross = query.getColumn("gross_fees").getDouble();
    const double payout = query.getColumn("payout_amt").getDouble();
    // What the club keeps of the fees. Sessions of 1000 and 500 with cuts of 600 and 300 give
    // gross 1500, payout 900 and share 600. A cancelled third session raises the session count to
    // 3 and leaves the money alone. The share turns negative when the cuts exceed the fees.
    const double club_share = TGymFitDB::RoundMoney(gross - payout);
    total_sessions += sessions;
    gross_total = AddMoney(gross_total, gross);
    payout_total = AddMoney(payout_total, payout);
    // The sums come from SQL as floating point, so they are rounded here before they are stored as
    // numbers.
    report.rows.push_back({{"trainer_name", name},
                           {"specialty", specialty},
                           {"commission_pct", commission_pct},
                           {"sessions", sessions},
                           {"gross_fees", TGymFitDB::RoundMoney(gross)},
                           {"trainer_payout", TGymFitDB::RoundMoney(payout)},
                           {"club_share", club_share}});
    // Values follow the pattern's slots, mark before text. The rate's percent sign stands in the
    // pattern: a "%" not followed by "s" is no slot and is copied as it is.
    report.rows_html +=
        FillSlots(kRowPattern, {mark(name), F::HtmlEscape(name), mark(specialty), F::HtmlEscape(specialty),
                                FixedDecimals(commission_pct, 1),
                                std::to_string(sessions), money_mark(gross), money(gross), money_mark(payout),
                                money(payout), money_mark(club_share), money(club_share)});
  }
  // Taken from the two totals, so the club's figure agrees with the gross and payout figures shown
  // beside it.
  const double club_net = TGymFitDB::RoundMoney(gross_total - payout_total);
  report.summary = {{"total_sessions", total_sessions},
                    {"gross_pt_fees", gross_total},
                    {"trainer_payouts", payout_total},
                    {"club_net_share", club_net}};
  report.figures_html = FillSlots(
      kFiguresPattern, {std::to_string(total_sessions), money(gross_total), money(payout_total), money(club_net)});
  report.header_row_html =
      "<tr><th>Personal Trainer</th><th>Specialty</th><th class=\"gf-num\">Rate</th><th class=\"gf-num\">Sessions</th>"
      "<th class=\"gf-num\">Gross Fees</th><th class=\"gf-num\">Trainer Payout</th>"
      "<th class=\"gf-num\">Club Share</th></tr>";
  // Since idle trainers are listed too, this is reached only when the query finds no trainer at
  // all.
  if (report.rows.empty()) {
    report.rows_html =
        "<tr><td colspan=\"7\" style=\"text-align:center;color:#64748b\">No trainers or PT sessions recorded in this "
        "period.</td></tr>";
  }
  return report;
}
