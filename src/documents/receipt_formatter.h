// TReceiptFormatter: the club's documents, built from store records and queries: the scannable check-in
// badge, receipts (HTML card, printable page, 42-column thermal text), report previews and the CSV,
// spreadsheet (HTML) and .xlsx exports. Stateless; knows nothing about HTTP.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "store/gym_fit_db.h"
#include "store/records.h"

class TReceiptFormatter {
 public:
  // ---- Check-in badge ----
  // Inline SVG (102 x 102) holding a standard QR code of the code text, for scanning at the desk.
  static std::string QrSvg(const std::string& code);

  // ---- Receipts ----
  // Escapes &, <, > and the double quotation mark for HTML text and attribute values (not the apostrophe).
  static std::string HtmlEscape(const std::string& text);
  // The receipt card as an HTML fragment that the web interface embeds.
  static std::string BuildReceiptHtml(const TPaymentRecord& payment, const TGymSettings& settings);
  // A complete HTML page around the card, with print and text-version buttons.
  static std::string BuildReceiptPage(const TPaymentRecord& payment, const TGymSettings& settings);
  // The receipt as plain text in 42 columns for thermal printers, lines joined by CR LF, no final break.
  static std::string BuildReceiptText(const TPaymentRecord& payment, const TGymSettings& settings);

  // Thermal text layout helpers: 42 columns, counted in characters (UTF-8 code points), never splitting one.
  static std::string CenterLine(const std::string& text);
  static std::string KeyValueLine(const std::string& label, const std::string& value);
  // Appends text word-wrapped at 42 columns to lines, each line centred or cut to 42.
  static void WrapLines(std::vector<std::string>& lines, const std::string& text, bool centered);

  // ---- Report previews ----
  // kind: "expiring", "attendance", "trainers" or "revenue" (anything else gives "revenue"); from/to
  // "yyyy-mm-dd", defaulting to the last 30 days. Returns the object with the keys "ok", "type", "from",
  // "to", "title", "summary", "rows", "html" in that order. Throws SQLite::Exception on database errors.
  static nlohmann::ordered_json BuildReportPreview(TGymFitDB& db, const std::string& kind,
                                                   const std::string& from_date, const std::string& to_date);
  // The report style block in the given brand colour (escaped here).
  static std::string ReportStyle(const std::string& brand_color);

  // ---- Exports ----
  // One CSV field: quoted (with inner quotation marks doubled) only when it holds , " LF or CR. A text that
  // a spreadsheet would evaluate (it starts with = + - @, tab or CR) gets a leading apostrophe first.
  static std::string CsvField(const std::string& text);
  // Every row of the report window as CSV (header line, CR LF after every line). Same arguments as above.
  static std::string BuildCsvExport(TGymFitDB& db, const std::string& kind, const std::string& from_date,
                                    const std::string& to_date);
  // The report preview's HTML with every row of the window, in an office-compatible HTML document (opens as
  // a worksheet); texts that would read as formulas are marked as text cells.
  static std::string BuildSpreadsheetExport(TGymFitDB& db, const std::string& kind, const std::string& from_date,
                                            const std::string& to_date);
  // The rows of the CSV export as an .xlsx workbook (texts always as text cells, never formulas); returns the
  // file's bytes. Throws std::runtime_error
  // when the workbook cannot be written.
  static std::string BuildXlsxExport(TGymFitDB& db, const std::string& kind, const std::string& from_date,
                                     const std::string& to_date);
};
