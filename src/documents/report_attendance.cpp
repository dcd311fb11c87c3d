// The check-in desk log: the window's visits counted by access result, and its newest check-ins.
#include "documents/receipt_formatter.h"
#include "documents/report_kinds.h"
#include "documents/report_queries.h"
#include "documents/slot_text.h"
#include "documents/utf8_text.h"

namespace {

// Each cell opens with "<td%s>": the slot takes the listing's mark for that cell.
constexpr const char* kRowPattern =
    "<tr><td%s>%s</td><td%s><code>%s</code></td><td%s><strong>%s</strong></td><td%s>%s</td>"
    "<td%s><strong>%s</strong></td><td%s>%s</td></tr>";
// The slots are filled by position: total, granted, day passes, expired alerts. Moving a figure
// here means moving its value in the call that fills them.
constexpr const char* kFiguresPattern =
    "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">Total Visits<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Access Granted<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Walk-In Day Passes<strong>%s</strong></div>"
    "<div class=\"gf-rep-kpi\">Expired Alerts<strong>%s</strong></div></div>";

struct TVisitCounts {
  int total = 0;
  int granted = 0;
  int day_passes = 0;
  int expired_alerts = 0;
};

// Expired alerts aren't counted by the query but are what remains: 120 visits with 100 granted and
// 12 day passes leave 8. This holds only while the query counts no visit as both granted and day
// pass, since such a visit would be subtracted twice. Without a result row all four stay zero.
TVisitCounts WindowCounts(TGymFitDB& db, const TReportRequest& request) {
  SQLite::Statement query = db.OpenQuery(kWindowCheckinCountsSql);
  BindReportWindow(query, request);
  TVisitCounts counts;
  if (!query.executeStep()) return counts;
  counts.total = query.getColumn("total").getInt();
  counts.granted = query.getColumn("granted").getInt();
  counts.day_passes = query.getColumn("day_passes").getInt();
  counts.expired_alerts = counts.total - counts.granted - counts.day_passes;
  return counts;
}

}  // namespace

// Runs two queries over the same window: one fills the listing and may be limited, the other
// counts every visit. The figures therefore stay right when the preview lists fewer rows than the
// window holds.
TReportBody BuildAttendanceReport(TGymFitDB& db, const TReportRequest& request, const TReportListing& listing) {
  using F = TReceiptFormatter;
  // Tests the raw text, not the escaped form, because a spreadsheet decodes the entities before it
  // looks at the cell.
  const auto mark = [&](const std::string& text) { return TextCellMark(listing, text); };
  TReportBody report;
  report.title = "CLUB ATTENDANCE & CHECK-IN DESK LOG";
  // The limit is appended as SQL text, so the constant must not end in a semicolon of its own. A
  // limit of 250 ends the statement with " LIMIT 250;", and a limit of 0 with just ";".
  SQLite::Statement query = db.OpenQuery(std::string(kWindowCheckinsSql) + ListingLimit(listing) + ";");
  // Must come before the first step, as SQLite refuses to bind to a statement that is already
  // running.
  BindReportWindow(query, request);
  while (query.executeStep()) {
    TCheckinRecord checkin;
    TGymFitDB::ReadCheckinRow(query, checkin);
    // Sixteen characters cut a time such as "2025-03-04 09:15:30" to the minute for the table; the
    // data row below keeps the full value.
    const std::string time = CharPrefix(checkin.checkin_time, 16);
    report.rows.push_back({{"checkin_time", checkin.checkin_time},
                           {"member_no", checkin.member_no},
                           {"member_name", checkin.member_name},
                           {"method", checkin.method},
                           {"access_result", checkin.access_result},
                           {"notes", checkin.notes}});
    // Two values per cell, the mark and then the escaped text, in column order.
    report.rows_html += FillSlots(
        kRowPattern,
        {mark(time), F::HtmlEscape(time), mark(checkin.member_no), F::HtmlEscape(checkin.member_no),
         mark(checkin.member_name), F::HtmlEscape(checkin.member_name), mark(checkin.method),
         F::HtmlEscape(checkin.method), mark(checkin.access_result), F::HtmlEscape(checkin.access_result),
         mark(checkin.notes), F::HtmlEscape(checkin.notes)});
  }
  const TVisitCounts counts = WindowCounts(db, request);
  report.summary = {{"total_checkins", counts.total},
                    {"granted", counts.granted},
                    {"day_passes", counts.day_passes},
                    {"expired_alerts", counts.expired_alerts}};
  report.figures_html =
      FillSlots(kFiguresPattern, {std::to_string(counts.total), std::to_string(counts.granted),
                                  std::to_string(counts.day_passes), std::to_string(counts.expired_alerts)});
  report.listing_note_html = ListingNoteHtml(listing, static_cast<int>(report.rows.size()), counts.total, "check-ins");
  report.header_row_html =
      "<tr><th>Date &amp; Time</th><th>Member #</th><th>Member / Guest</th><th>Method</th><th>Access Result</th>"
      "<th>Notes</th></tr>";
  // Only the markup gets the placeholder; the data rows stay an empty array. The colspan must
  // match the six headings.
  if (report.rows.empty()) {
    report.rows_html =
        "<tr><td colspan=\"6\" style=\"text-align:center;color:#64748b\">No check-ins recorded in selected date "
        "window.</td></tr>";
  }
  return report;
}
