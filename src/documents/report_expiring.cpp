// Memberships needing action: every expiring, expired or frozen member, soonest expiry first.
#include "documents/receipt_formatter.h"
#include "documents/report_kinds.h"
#include "documents/report_queries.h"
#include "documents/slot_text.h"
#include "store/member_row_reader.h"

namespace {

// Each cell opens with "<td%s>" or "<td class="gf-num"%s>": the slot takes the listing's mark for that cell
// (a lapsed member's "-9 d" starts like a formula too).
constexpr const char* kRowPattern =
    "<tr><td%s><code>%s</code></td><td%s><strong>%s</strong></td><td%s>%s</td><td%s>%s</td><td%s>%s</td>"
    "<td%s><strong>%s</strong></td><td class=\"gf-num\"%s>%s d</td></tr>";
// The first slot is the alert period in days, ahead of the three member counts.
constexpr const char* kFiguresPattern =
    "<div class=\"gf-rep-grid\"><div class=\"gf-rep-kpi\">Expiring Within %s Days<strong>%s Members</strong></div>"
    "<div class=\"gf-rep-kpi\">Expired Plans<strong>%s Members</strong></div>"
    "<div class=\"gf-rep-kpi\">Frozen Accounts<strong>%s Members</strong></div></div>";

}  // namespace

// Takes no date window, since it shows members by their current status. The listing only decides
// the cell marks here: no limit is added to the query, even for the preview, and so no listing
// note is set.
TReportBody BuildExpiringReport(TGymFitDB& db, const TGymSettings& settings, const TReportListing& listing) {
  using F = TReceiptFormatter;
  const auto mark = [&](const std::string& text) { return TextCellMark(listing, text); };
  TReportBody report;
  report.title = "EXPIRING & EXPIRED MEMBERSHIPS ACTION REPORT";
  int expiring = 0;
  int expired = 0;
  int frozen = 0;
  SQLite::Statement query = db.OpenQuery(kFlaggedMembersSql);
  // Built once from the prepared statement and used for each of its rows, so it must not outlive
  // the query.
  const TMemberRowReader reader(query);
  while (query.executeStep()) {
    TMemberRecord member;
    reader.Read(query, member);
    if (member.status == "Expiring") {
      ++expiring;
    } else if (member.status == "Expired") {
      ++expired;
    } else {
      // Any status other than the two named above is counted as frozen. The count is right only
      // while the query returns no further status, so widening the query means adding a branch
      // here.
      ++frozen;
    }
    // The days stay a bare number in the data; the " d" is added only in the markup.
    report.rows.push_back({{"member_no", member.member_no},
                           {"full_name", member.full_name},
                           {"phone", member.phone},
                           {"plan_name", member.plan_name},
                           {"expiry_date", member.expiry_date},
                           {"status", member.status},
                           {"days_left", member.days_left}});
    // Seven cells take fourteen values, a mark and a text each. The last mark is tested on the
    // text with its " d", as the cell will read. That number needs no escaping, being only digits
    // and perhaps a minus sign.
    report.rows_html += FillSlots(
        kRowPattern, {mark(member.member_no), F::HtmlEscape(member.member_no), mark(member.full_name),
                      F::HtmlEscape(member.full_name), mark(member.phone), F::HtmlEscape(member.phone),
                      mark(member.plan_name), F::HtmlEscape(member.plan_name), mark(member.expiry_date),
                      F::HtmlEscape(member.expiry_date), mark(member.status), F::HtmlEscape(member.status),
                      mark(std::to_string(member.days_left) + " d"), std::to_string(member.days_left)});
  }
  // Each row raises exactly one counter, so the total equals the number of rows: 5 expiring, 3
  // expired and 2 frozen make 10.
  report.summary = {{"expiring_soon", expiring},
                    {"expired", expired},
                    {"frozen", frozen},
                    {"total_flagged", expiring + expired + frozen}};
  // The alert days only caption the first figure; the count beside it comes from the members'
  // status.
  report.figures_html = FillSlots(kFiguresPattern, {std::to_string(settings.expiry_alert_days),
                                                    std::to_string(expiring), std::to_string(expired),
                                                    std::to_string(frozen)});
  report.header_row_html =
      "<tr><th>Member #</th><th>Full Name</th><th>Phone</th><th>Plan</th><th>Expiry Date</th><th>Status</th>"
      "<th class=\"gf-num\">Days Left</th></tr>";
  // The colspan must match the seven headings above.
  if (report.rows.empty()) {
    report.rows_html =
        "<tr><td colspan=\"7\" style=\"text-align:center;color:#64748b\">All members are currently active with no "
        "upcoming expiries.</td></tr>";
  }
  return report;
}
