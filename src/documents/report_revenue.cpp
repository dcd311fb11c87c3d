// The revenue statement: the receipt count and total of the window, and its newest payments.
#include "documents/receipt_formatter.h"
#include "documents/report_kinds.h"
#include "documents/report_queries.h"
#include "documents/slot_text.h"
#include "documents/utf8_text.h"

namespace {

// Each cell opens with "<td%s>" or "<td class="gf-num"%s>": the slot takes the listing's mark for that cell
// (a refund's "-KES 50.00" starts like a formula too).
constexpr const char* kRowPattern =
    "<tr><td%s><code>%s</code></td><td%s>%s</td><td%s><strong>%s</strong></td><td%s>%s</td><td%s>%s</td>"
    "<td%s>%s (%s)</td><td class=\"gf-num\"%s><strong>%s</strong></td></tr>";
// Four slots, filled in this order: window start, window end, receipt count, total. FillSlots
// throws when the values passed do not match that number, so change both together.
constexpr const char* kFiguresPattern =
    "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">Period<strong>%s to %s</strong></div>"
    "<div class=\"gf-rep-kpi\">Total Receipts<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Total Collections<strong>%s</strong></div></div>";

// Starts at zero, so a window without payments reports 0 receipts and a total of 0 rather than an
// unset value.
struct TRevenueTotals {
  int receipts = 0;
  double total = 0;
};

// Counts and adds up the window's payments through a query of its own, without a row limit, so the
// figures stay whole when the listing is cut short. It binds the same window as the listing.
TRevenueTotals WindowTotals(TGymFitDB& db, const TReportRequest& request) {
  TRevenueTotals totals;
  SQLite::Statement query = db.OpenQuery(kWindowPaymentAmountsSql);
  BindReportWindow(query, request);
  while (query.executeStep()) {
    ++totals.receipts;
    // Each amount is rounded before it is added, as the listed rows are. Negative amounts lower
    // the total but still count as receipts: 200.00 and -50.00 give 2 receipts and 150.00.
    totals.total = AddMoney(totals.total, TGymFitDB::RoundMoney(query.getColumn("amount").getDouble()));
  }
  return totals;
}

}  // namespace

TReportBody BuildRevenueReport(TGymFitDB& db, const TGymSettings& settings, const TReportRequest& request,
                               const TReportListing& listing) {
  using F = TReceiptFormatter;
  // Judges the raw text, not the escaped one, because escaping changes characters for the markup
  // only.
  const auto mark = [&](const std::string& text) { return TextCellMark(listing, text); };
  TReportBody report;
  report.title = "CLUB MEMBERSHIP, PT & SUPPLEMENT REVENUE STATEMENT";
  // The listing query ends without a semicolon so that the row limit can follow its ORDER BY; the
  // semicolon is added last.
  SQLite::Statement query = db.OpenQuery(std::string(kWindowPaymentsSql) + ListingLimit(listing) + ";");
  BindReportWindow(query, request);
  while (query.executeStep()) {
    const std::string receipt_no = query.getColumn("receipt_no").getString();
    const std::string created_at = query.getColumn("created_at").getString();
    const std::string member_name = query.getColumn("member_name").getString();
    const std::string item_name = query.getColumn("item_name").getString();
    const std::string category = query.getColumn("category").getString();
    const std::string method = query.getColumn("payment_method").getString();
    const std::string reference = query.getColumn("reference_no").getString();
    const double amount = TGymFitDB::RoundMoney(query.getColumn("amount").getDouble());
    // The same ten characters the query compares with the window: "2024-05-01 14:30:00" shows as
    // "2024-05-01". The structured row keeps the full time.
    const std::string date = CharPrefix(created_at, 10);
    const std::string shown_amount = TGymFitDB::FormatMoney(amount, settings.currency);
    // Structured rows hold the plain values and the amount as a number; escaping and currency text
    // belong to the markup below.
    report.rows.push_back({{"receipt_no", receipt_no},
                           {"created_at", created_at},
                           {"member_name", member_name},
                           {"item_name", item_name},
                           {"category", category},
                           {"payment_method", method},
                           {"reference_no", reference},
                           {"amount", amount}});
    // The reference gets no mark of its own: it shares a cell with the payment method, and the
    // method opens that cell.
    report.rows_html += FillSlots(
        kRowPattern, {mark(receipt_no), F::HtmlEscape(receipt_no), mark(date), F::HtmlEscape(date), mark(member_name),
                      F::HtmlEscape(member_name), mark(item_name), F::HtmlEscape(item_name), mark(category),
                      F::HtmlEscape(category), mark(method), F::HtmlEscape(method), F::HtmlEscape(reference),
                      mark(shown_amount), F::HtmlEscape(shown_amount)});
  }
  const TRevenueTotals totals = WindowTotals(db, request);
  report.summary = {
      {"receipt_count", totals.receipts}, {"total_revenue", totals.total}, {"currency", settings.currency}};
  report.figures_html =
      FillSlots(kFiguresPattern, {F::HtmlEscape(request.from), F::HtmlEscape(request.to),
                                  std::to_string(totals.receipts),
                                  F::HtmlEscape(TGymFitDB::FormatMoney(totals.total, settings.currency))});
  // Takes the rows listed and the rows in the window. With 300 payments and a limit of 250 it
  // receives 250 and 300.
  report.listing_note_html =
      ListingNoteHtml(listing, static_cast<int>(report.rows.size()), totals.receipts, "receipts");
  report.header_row_html =
      "<tr><th>Receipt #</th><th>Date</th><th>Member / Guest</th><th>Plan / Item</th><th>Category</th>"
      "<th>Payment &amp; Ref</th><th class=\"gf-num\">Amount</th></tr>";
  // The placeholder goes into the markup only, so the structured rows stay empty; its colspan must
  // follow the number of header columns.
  if (report.rows.empty()) {
    report.rows_html =
        "<tr><td colspan=\"7\" style=\"text-align:center;color:#64748b\">No revenue receipts found in selected date "
        "window.</td></tr>";
  }
  return report;
}
