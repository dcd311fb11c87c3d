// The spreadsheet download: the report as the preview renders it, in a document that office programs open
// as a worksheet, but listing every row of the window and with formula-like texts marked as text cells.
#include "documents/receipt_formatter.h"
#include "documents/report_kinds.h"

std::string TReceiptFormatter::BuildSpreadsheetExport(TGymFitDB& db, const std::string& kind,
                                                      const std::string& from_date, const std::string& to_date) {
  const TRenderedReport report = RenderReport(db, kind, from_date, to_date, kSpreadsheetListing);
  return "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
         "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
         "<head><meta charset=\"utf-8\"><title>Zevaro Fit Export</title></head><body>" +
         report.html + "</body></html>";
}
