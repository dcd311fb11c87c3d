// The revenue statement: the newest payments of the window with their count and total.
#include "documents/receipt_formatter.h"
#include "documents/report_kinds.h"
#include "documents/report_queries.h"
#include "documents/slot_text.h"
#include "documents/utf8_text.h"

namespace {

constexpr const char* kRowPattern =
    "<tr><td><code>%s</code></td><td>%s</td><td><strong>%s</strong></td><td>%s</td><td>%s</td><td>%s (%s)</td>"
    "<td class=\"gf-num\"><strong>%s</strong></td></tr>";
constexpr const char* kFiguresPattern =
    "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">Period<strong>%s to %s</strong></div>"
    "<div class=\"gf-rep-kpi\">Total Receipts<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Total Collections<strong>%s</strong></div></div>";

}  // namespace

TReportBody BuildRevenueReport(TGymFitDB& db, const TGymSettings& settings, const TReportRequest& request) {
  using F = TReceiptFormatter;
  TReportBody report;
  report.title = "CLUB MEMBERSHIP, PT & SUPPLEMENT REVENUE STATEMENT";
  int receipt_count = 0;
  double total = 0;
  SQLite::Statement query =
      db.OpenQuery(std::string(kWindowPaymentsSql) + " LIMIT " + std::to_string(kPreviewRowLimit) + ";");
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
    ++receipt_count;
    total = AddMoney(total, amount);
    report.rows.push_back({{"receipt_no", receipt_no},
                           {"created_at", created_at},
                           {"member_name", member_name},
                           {"item_name", item_name},
                           {"category", category},
                           {"payment_method", method},
                           {"reference_no", reference},
                           {"amount", amount}});
    report.rows_html += FillSlots(
        kRowPattern, {F::HtmlEscape(receipt_no), F::HtmlEscape(CharPrefix(created_at, 10)), F::HtmlEscape(member_name),
                      F::HtmlEscape(item_name), F::HtmlEscape(category), F::HtmlEscape(method),
                      F::HtmlEscape(reference), F::HtmlEscape(TGymFitDB::FormatMoney(amount, settings.currency))});
  }
  report.summary = {{"receipt_count", receipt_count}, {"total_revenue", total}, {"currency", settings.currency}};
  report.figures_html =
      FillSlots(kFiguresPattern, {F::HtmlEscape(request.from), F::HtmlEscape(request.to), std::to_string(receipt_count),
                                  F::HtmlEscape(TGymFitDB::FormatMoney(total, settings.currency))});
  report.header_row_html =
      "<tr><th>Receipt #</th><th>Date</th><th>Member / Guest</th><th>Plan / Item</th><th>Category</th>"
      "<th>Payment &amp; Ref</th><th class=\"gf-num\">Amount</th></tr>";
  if (report.rows.empty()) {
    report.rows_html =
        "<tr><td colspan=\"7\" style=\"text-align:center;color:#64748b\">No revenue receipts found in selected date "
        "window.</td></tr>";
  }
  return report;
}
