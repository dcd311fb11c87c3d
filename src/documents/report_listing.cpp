// How many rows a report lists and how its text cells are marked, for the preview and the spreadsheet.
#include "documents/formula_cells.h"
#include "documents/report_kinds.h"

namespace {

// The office HTML way of saying "this cell is text": the value type string, and the Text number format, so
// that neither opening the file nor editing the cell evaluates it.
constexpr const char* kTextCellAttributes = " x:str style=\"mso-number-format:'\\@'\"";

}  // namespace

std::string TextCellMark(const TReportListing& listing, const std::string& text) {
  return listing.mark_formula_cells && ReadsAsFormula(text) ? kTextCellAttributes : "";
}

std::string ListingLimit(const TReportListing& listing) {
  return listing.row_limit > 0 ? " LIMIT " + std::to_string(listing.row_limit) : "";
}

std::string ListingNoteHtml(const TReportListing& listing, int listed, int in_window, const char* noun) {
  if (listing.row_limit <= 0 || in_window <= listed) return "";
  return "  <div class=\"gf-rep-sub\" style=\"margin-bottom:8px\">Showing the newest " + std::to_string(listed) +
         " of " + std::to_string(in_window) + " " + noun + "; the figures above cover all of them.</div>";
}
