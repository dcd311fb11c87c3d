// The report preview: reads the request, runs the kind's report and renders it as one printable HTML
// block in the club's colours, next to the same figures and rows as data. The spreadsheet download
// renders the same block with every row listed.
#include "documents/document_fields.h"
#include "documents/receipt_formatter.h"
#include "documents/report_inputs.h"
#include "documents/report_kinds.h"
#include "documents/slot_text.h"

namespace {

// Exact comparison is enough because ReadReportRequest has already trimmed and lower-cased the
// kind. A new kind must be added in both places: if it is missing there, it arrives here as
// "revenue", and if it is missing here, it falls through to the revenue report.
TReportBody BuildReportBody(TGymFitDB& db, const TGymSettings& settings, const TReportRequest& request,
                            const TReportListing& listing) {
  if (request.kind == "expiring") return BuildExpiringReport(db, settings, listing);
  if (request.kind == "attendance") return BuildAttendanceReport(db, request, listing);
  if (request.kind == "trainers") return BuildTrainersReport(db, settings, request, listing);
  return BuildRevenueReport(db, settings, request, listing);
}

// The club's name and its branch line open the document; in a spreadsheet they are cells like any other.
std::string RenderHtml(const TReportBody& report, const TGymSettings& settings, const TReportRequest& request,
                       const TReportListing& listing) {
  using F = TReceiptFormatter;
  // The title is plain text and is escaped here, which is why the report titles carry a bare "&".
  // The figures, note, header row and rows are finished markup and go in as they are, so each
  // report must escape its own values. The branch line is tested by the branch name alone, since
  // that is what its cell begins with.
  return F::ReportStyle(BrandColour(settings)) +
         "<div class=\"gf-rep\">  <div class=\"gf-rep-hdr\">    <div><h2 class=\"gf-rep-h1\"" +
         TextCellMark(listing, settings.club_name) + ">" + F::HtmlEscape(settings.club_name) +
         "</h2>      <div class=\"gf-rep-sub\"" + TextCellMark(listing, settings.branch_name) + ">" +
         F::HtmlEscape(settings.branch_name) + " &bull; " + F::HtmlEscape(settings.phone) + " &bull; PIN: " +
         F::HtmlEscape(settings.tax_pin) + "</div>    </div>" +
         "    <div style=\"text-align:right\"><span class=\"gf-rep-badge\">ZEVARO FIT REPORT</span>"
         "      <div style=\"font-weight:900;font-size:12.5px;margin-top:5px\">" +
         F::HtmlEscape(report.title) + "</div>      <div class=\"gf-rep-sub\">Window: " + F::HtmlEscape(request.from) +
         " to " + F::HtmlEscape(request.to) + "</div>    </div>  </div>" + report.figures_html +
         report.listing_note_html + "  <table class=\"gf-rep-tbl\"><thead>" + report.header_row_html +
         "</thead><tbody>" + report.rows_html + "</tbody></table></div>";
}

}  // namespace

// The order matters: the settings and the read request feed the report's queries, and the markup
// is made last from the finished body. The request is returned with the result so that callers can
// show the kind and dates really used, not the ones asked for.
TRenderedReport RenderReport(TGymFitDB& db, const std::string& kind, const std::string& from_date,
                             const std::string& to_date, const TReportListing& listing) {
  TGymSettings settings;
  // Read once and passed to each step, so the header, colours and figures of one report come from
  // the same settings.
  db.GetSettings(settings);
  TRenderedReport rendered;
  rendered.request = ReadReportRequest(kind, from_date, to_date);
  rendered.body = BuildReportBody(db, settings, rendered.request, listing);
  rendered.html = RenderHtml(rendered.body, settings, rendered.request, listing);
  return rendered;
}

// The colour is escaped once and fills both slots, the rule under the header and the background of
// the badge. The large figures keep their fixed green whatever the brand.
std::string TReceiptFormatter::ReportStyle(const std::string& brand_color) {
  const std::string colour = HtmlEscape(brand_color);
  return FillSlots(
      "<style>.gf-rep{background:#ffffff;color:#0f172a;max-width:900px;margin:0 auto;padding:28px 32px;"
      "border:1px solid #cbd5e1;border-radius:10px;font-family:Inter,system-ui,sans-serif;font-size:13px;"
      "line-height:1.45}.gf-rep-hdr{display:flex;justify-content:space-between;align-items:flex-start;gap:14px;"
      "border-bottom:3px solid %s;padding-bottom:14px;margin-bottom:16px}.gf-rep-h1{margin:0;font-size:19px;"
      "font-weight:900;color:#0f172a}.gf-rep-sub{font-size:12px;color:#475569;margin-top:2px}"
      ".gf-rep-badge{display:inline-block;background:%s;color:#fff;padding:4px 11px;border-radius:999px;"
      "font-size:11px;font-weight:800;letter-spacing:0.5px}.gf-rep-grid{display:grid;"
      "grid-template-columns:repeat(auto-fit,minmax(170px,1fr));gap:10px;background:#f0fdf4;"
      "border:1px solid #bbf7d0;border-radius:8px;padding:12px 14px;margin-bottom:16px}"
      ".gf-rep-kpi{font-size:12px}.gf-rep-kpi strong{display:block;font-size:16px;color:#15803d}"
      ".gf-rep-tbl{width:100%;border-collapse:collapse;font-size:12.5px}.gf-rep-tbl th{background:#f1f5f9;"
      "color:#1e293b;text-align:left;padding:8px 10px;border-bottom:2px solid #cbd5e1;font-size:11px;"
      "text-transform:uppercase}.gf-rep-tbl td{padding:8px 10px;border-bottom:1px solid #e2e8f0;color:#0f172a}"
      ".gf-num{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}</style>",
      {colour, colour});
}

// Returns the rendered block together with its data, so a caller can show the HTML or use the rows
// without running the report again.
nlohmann::ordered_json TReceiptFormatter::BuildReportPreview(TGymFitDB& db, const std::string& kind,
                                                             const std::string& from_date,
                                                             const std::string& to_date) {
  TRenderedReport rendered = RenderReport(db, kind, from_date, to_date, kPreviewListing);
  nlohmann::ordered_json preview;
  // Set without a test: SQLiteCpp throws when a query fails to run, and the exception leaves
  // before this point.
  preview["ok"] = true;
  // These are the values after reading: an unknown kind comes back as "revenue", and a date that
  // was too short as its default.
  preview["type"] = rendered.request.kind;
  preview["from"] = rendered.request.from;
  preview["to"] = rendered.request.to;
  preview["title"] = rendered.body.title;
  // The moves avoid copying what may be a long listing. They can be made only now, after the HTML
  // has been rendered from the same body, and the moved members must not be read afterwards.
  preview["summary"] = std::move(rendered.body.summary);
  preview["rows"] = std::move(rendered.body.rows);
  preview["html"] = std::move(rendered.html);
  return preview;
}
