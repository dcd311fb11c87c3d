/*
 * Flattens a cash-up into rows of one common shape and writes them as ten-column CSV.
 * BuildCashUpCsv gathers the rows in output order, then RowText turns each into a line, leaving
 * blank the cells that do not apply to its section.
 */
#include "documents/cash_up_export.h"

#include <optional>
#include <vector>

#include "documents/fixed_decimals.h"
#include "documents/receipt_formatter.h"

namespace {

struct TCsvRow {
  std::string section;
  std::string name;
  std::optional<int> count;
  std::optional<double> amount;
  // Not owned: points into the cash-up's corrections_list, which must outlive the row. Null for
  // rows that are not corrections.
  const TCashUpCorrection* correction = nullptr;
};

// Cells are appended one at a time: the fields are written in the one order of the header line.
std::string RowText(const std::string& date, const TCsvRow& row) {
  std::string line;
  bool first = true;
  const auto cell = [&line, &first](const std::string& text) {
    if (!first) line += ',';
    first = false;
    line += text;
  };
  // Only texts go through CsvField. A negative amount such as -5.00 starts with a minus, so
  // CsvField would put an apostrophe before it and the spreadsheet could not add it up.
  const auto text_cell = [&cell](const std::string& text) { cell(TReceiptFormatter::CsvField(text)); };
  text_cell(date);
  text_cell(row.section);
  text_cell(row.name);
  cell(row.count ? std::to_string(*row.count) : "");
  cell(row.amount ? FixedDecimals(*row.amount + 0.0, 2) : "");  // + 0.0 writes a negative zero as 0.00
  // An empty correction stands in for a missing one, so its five cells are still written and every
  // row keeps ten columns.
  const TCashUpCorrection none;
  const TCashUpCorrection& correction = row.correction != nullptr ? *row.correction : none;
  text_cell(correction.original_receipt_no);
  text_cell(correction.kind);
  text_cell(correction.reason);
  text_cell(correction.staff);
  text_cell(correction.created_at);
  line += "\r\n";
  return line;
}

}  // namespace

std::string BuildCashUpCsv(const TCashUp& cash_up) {
  std::vector<TCsvRow> rows = {
      {"Summary", "Gross", std::nullopt, cash_up.gross},
      {"Summary", "Corrections", static_cast<int>(cash_up.corrections_list.size()), cash_up.corrections},
      {"Summary", "Net", std::nullopt, cash_up.net},
      {"Summary", "Check-ins", cash_up.checkins, std::nullopt},
      {"Summary", "New members", cash_up.new_members, std::nullopt},
  };
  for (const TCashUpTotal& total : cash_up.by_method) rows.push_back({"By method", total.name, total.count, total.amount});
  for (const TCashUpTotal& total : cash_up.by_staff) rows.push_back({"By staff", total.name, total.count, total.amount});
  // The loop variable must stay a reference: its address is kept in the row, and a copy would be
  // gone before RowText reads it.
  for (const TCashUpCorrection& correction : cash_up.corrections_list) {
    rows.push_back({"Correction", correction.receipt_no, std::nullopt, correction.amount, &correction});
  }

  std::string csv = "Date,Section,Name,Count,Amount,Original Receipt,Kind,Reason,Staff,Created At\r\n";
  for (const TCsvRow& row : rows) csv += RowText(cash_up.date, row);
  return csv;
}
