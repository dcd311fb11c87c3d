// The check-in desk log: the newest check-ins of the window, with counts by access result.
#include "documents/receipt_formatter.h"
#include "documents/report_kinds.h"
#include "documents/report_queries.h"
#include "documents/slot_text.h"
#include "documents/utf8_text.h"

namespace {

constexpr const char* kRowPattern =
    "<tr><td>%s</td><td><code>%s</code></td><td><strong>%s</strong></td><td>%s</td><td><strong>%s</strong></td>"
    "<td>%s</td></tr>";
constexpr const char* kFiguresPattern =
    "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">Total Visits<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Access Granted<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Walk-In Day Passes<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Expired Alerts<strong>%s</strong></div></div>";

}  // namespace

TReportBody BuildAttendanceReport(TGymFitDB& db, const TReportRequest& request) {
  using F = TReceiptFormatter;
  TReportBody report;
  report.title = "CLUB ATTENDANCE & CHECK-IN DESK LOG";
  int granted = 0;
  int day_passes = 0;
  int expired_alerts = 0;
  SQLite::Statement query =
      db.OpenQuery(std::string(kWindowCheckinsSql) + " LIMIT " + std::to_string(kPreviewRowLimit) + ";");
  BindReportWindow(query, request);
  while (query.executeStep()) {
    TCheckinRecord checkin;
    TGymFitDB::ReadCheckinRow(query, checkin);
    if (checkin.access_result == "Granted") {
      ++granted;
    } else if (checkin.access_result == "Day Pass") {
      ++day_passes;
    } else {
      ++expired_alerts;
    }
    report.rows.push_back({{"checkin_time", checkin.checkin_time},
                           {"member_no", checkin.member_no},
                           {"member_name", checkin.member_name},
                           {"method", checkin.method},
                           {"access_result", checkin.access_result},
                           {"notes", checkin.notes}});
    report.rows_html += FillSlots(kRowPattern, {F::HtmlEscape(CharPrefix(checkin.checkin_time, 16)),
                                                F::HtmlEscape(checkin.member_no), F::HtmlEscape(checkin.member_name),
                                                F::HtmlEscape(checkin.method), F::HtmlEscape(checkin.access_result),
                                                F::HtmlEscape(checkin.notes)});
  }
  const int total = granted + day_passes + expired_alerts;
  report.summary = {{"total_checkins", total},
                    {"granted", granted},
                    {"day_passes", day_passes},
                    {"expired_alerts", expired_alerts}};
  report.figures_html = FillSlots(kFiguresPattern, {std::to_string(total), std::to_string(granted),
                                                    std::to_string(day_passes), std::to_string(expired_alerts)});
  report.header_row_html =
      "<tr><th>Date &amp; Time</th><th>Member #</th><th>Member / Guest</th><th>Method</th><th>Access Result</th>"
      "<th>Notes</th></tr>";
  if (report.rows.empty()) {
    report.rows_html =
        "<tr><td colspan=\"6\" style=\"text-align:center;color:#64748b\">No check-ins recorded in selected date "
        "window.</td></tr>";
  }
  return report;
}
