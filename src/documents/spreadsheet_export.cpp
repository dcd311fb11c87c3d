// The spreadsheet download: the report preview's HTML in a document that office programs open as a
// worksheet. It therefore carries the preview's row limit and styling.
#include "documents/receipt_formatter.h"

std::string TReceiptFormatter::BuildSpreadsheetExport(TGymFitDB& db, const std::string& kind,
                                                      const std::string& from_date, const std::string& to_date) {
  const nlohmann::ordered_json preview = BuildReportPreview(db, kind, from_date, to_date);
  return "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
         "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
         "<head><meta charset=\"utf-8\"><title>Zevaro Fit Export</title></head><body>" +
         preview["html"].get<std::string>() + "</body></html>";
}
