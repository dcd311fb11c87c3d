// CSV downloads of the reports: every row of the window, CR LF after every line, no byte-order mark.
#include "documents/export_table.h"
#include "documents/formula_cells.h"
#include "documents/receipt_formatter.h"

std::string TReceiptFormatter::CsvField(const std::string& raw_text) {
  // A leading apostrophe is how a spreadsheet is told that what follows is text, not a formula.
  const std::string text = ReadsAsFormula(raw_text) ? "'" + raw_text : raw_text;
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string TReceiptFormatter::BuildCsvExport(TGymFitDB& db, const std::string& kind, const std::string& from_date,
                                              const std::string& to_date) {
  const TExportTable table = BuildExportTable(db, ReadReportRequest(kind, from_date, to_date));
  std::string csv;
  for (size_t column = 0; column < table.columns.size(); ++column) {
    if (column > 0) csv += ',';
    csv += CsvField(table.columns[column].title);
  }
  csv += "\r\n";
  for (const auto& row : table.rows) {
    for (size_t column = 0; column < row.size(); ++column) {
      if (column > 0) csv += ',';
      const TCellKind kind_of_cell = table.columns[column].kind;
      csv += kind_of_cell == TCellKind::Text ? CsvField(row[column].text)
                                             : ExportNumberText(row[column], kind_of_cell);
    }
    csv += "\r\n";
  }
  return csv;
}
