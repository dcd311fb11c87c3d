// The four management reports: each runs its query and returns its title, figures, rows and markup,
// which the preview frame assembles into the report object and its HTML rendering. The figures always
// cover the whole window; how many rows are listed depends on where the rendering goes.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "documents/report_inputs.h"
#include "documents/report_queries.h"
#include "store/gym_fit_db.h"
#include "store/records.h"

// The preview lists the newest kPreviewRowLimit rows, which is what a screen can show; the spreadsheet
// download lists every row, and marks as text the cells a spreadsheet would evaluate as formulas.
struct TReportListing {
  int row_limit = 0;  // 0: every row
  bool mark_formula_cells = false;
};
inline constexpr TReportListing kPreviewListing{kPreviewRowLimit, false};
inline constexpr TReportListing kSpreadsheetListing{0, true};

// What ends the opening tag of an element that holds text (after its other attributes, before ">"): empty,
// or the office attributes that make it a text cell when the listing marks formula cells and the text would
// read as a formula.
std::string TextCellMark(const TReportListing& listing, const std::string& text);
// " LIMIT n" for a listing query, or nothing when the listing has every row.
std::string ListingLimit(const TReportListing& listing);
// The line under the figures when the listing leaves rows out: "Showing the newest 250 of N <noun>; ...".
std::string ListingNoteHtml(const TReportListing& listing, int listed, int in_window, const char* noun);

struct TReportBody {
  std::string title;
  nlohmann::ordered_json summary = nlohmann::ordered_json::object();
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  std::string figures_html;
  std::string header_row_html;
  std::string rows_html;  // the row markup, or the kind's single empty-table line when there are no rows
  std::string listing_note_html;  // empty unless the listing leaves rows of the window out
};

TReportBody BuildExpiringReport(TGymFitDB& db, const TGymSettings& settings, const TReportListing& listing);
TReportBody BuildAttendanceReport(TGymFitDB& db, const TReportRequest& request, const TReportListing& listing);
TReportBody BuildTrainersReport(TGymFitDB& db, const TGymSettings& settings, const TReportRequest& request,
                                const TReportListing& listing);
TReportBody BuildRevenueReport(TGymFitDB& db, const TGymSettings& settings, const TReportRequest& request,
                               const TReportListing& listing);

// The report of a request rendered as one HTML block (style, club header, figures, table), as the preview
// shows it or as the spreadsheet carries it.
struct TRenderedReport {
  TReportRequest request;
  TReportBody body;
  std::string html;
};
TRenderedReport RenderReport(TGymFitDB& db, const std::string& kind, const std::string& from_date,
                             const std::string& to_date, const TReportListing& listing);

// Sums of money are rounded to cents after every addition, as the club's books are kept.
inline double AddMoney(double total, double amount) { return TGymFitDB::RoundMoney(total + amount); }
