// The .xlsx download: the rows of the CSV export as a real workbook, with numbers as number cells,
// money shown "#,##0.00", dates kept as text and columns sized to their contents.
#include <xlsxwriter.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "documents/export_table.h"
#include "documents/formula_cells.h"
#include "documents/receipt_formatter.h"
#include "documents/scratch_folder.h"
#include "documents/utf8_text.h"

namespace {

// Excel's limit for the text of one cell, in bytes as libxlsxwriter counts it.
constexpr size_t kMaxCellBytes = 32767;
constexpr double kMinColumnWidth = 8;
constexpr double kMaxColumnWidth = 60;

struct TCellFormats {
  lxw_format* header = nullptr;
  lxw_format* one_decimal = nullptr;
  lxw_format* money = nullptr;
  lxw_format* text = nullptr;  // the Text number format: the cell stays text when someone edits it
};

TCellFormats AddFormats(lxw_workbook* workbook) {
  TCellFormats formats;
  formats.header = workbook_add_format(workbook);
  format_set_bold(formats.header);
  formats.one_decimal = workbook_add_format(workbook);
  format_set_num_format(formats.one_decimal, "0.0");
  formats.money = workbook_add_format(workbook);
  format_set_num_format(formats.money, "#,##0.00");
  formats.text = workbook_add_format(workbook);
  format_set_num_format(formats.text, "@");
  return formats;
}

// A longer text would make the library refuse the cell; cut it on a character boundary instead.
std::string FitCellText(const std::string& text) {
  if (text.size() <= kMaxCellBytes) return text;
  size_t cut = kMaxCellBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

// Characters the cell shows: money gains a thousands separator per three whole digits.
size_t ShownWidth(const TExportCell& cell, TCellKind kind) {
  if (kind == TCellKind::Text) return CharCount(cell.text);
  const std::string digits = ExportNumberText(cell, kind);
  if (kind != TCellKind::Money) return digits.size();
  const size_t whole = digits.find('.');
  return digits.size() + (whole != std::string::npos && whole > 1 ? (whole - 1) / 3 : 0);
}

void Check(lxw_error error, const char* what) {
  if (error != LXW_NO_ERROR) throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

void WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const TExportCell& cell, TCellKind kind,
               const TCellFormats& formats) {
  switch (kind) {
    case TCellKind::Text: {
      // A string cell is never evaluated as it opens; a formula-like one is also formatted as Text so that
      // editing it does not turn it into a formula either.
      lxw_format* format = ReadsAsFormula(cell.text) ? formats.text : nullptr;
      Check(worksheet_write_string(sheet, row, column, FitCellText(cell.text).c_str(), format), "write text cell");
      return;
    }
    case TCellKind::Count:
      Check(worksheet_write_number(sheet, row, column, cell.number, nullptr), "write number cell");
      return;
    case TCellKind::OneDecimal:
      Check(worksheet_write_number(sheet, row, column, cell.number, formats.one_decimal), "write number cell");
      return;
    case TCellKind::Money:
      Check(worksheet_write_number(sheet, row, column, cell.number, formats.money), "write money cell");
      return;
  }
}

void FillSheet(lxw_worksheet* sheet, const TExportTable& table, const TCellFormats& formats) {
  std::vector<size_t> widths;
  for (size_t column = 0; column < table.columns.size(); ++column) {
    Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), table.columns[column].title.c_str(),
                                 formats.header),
          "write header cell");
    widths.push_back(CharCount(table.columns[column].title));
  }
  for (size_t row = 0; row < table.rows.size(); ++row) {
    for (size_t column = 0; column < table.columns.size(); ++column) {
      const TCellKind kind = table.columns[column].kind;
      WriteCell(sheet, static_cast<lxw_row_t>(row + 1), static_cast<lxw_col_t>(column), table.rows[row][column], kind,
                formats);
      widths[column] = std::max(widths[column], ShownWidth(table.rows[row][column], kind));
    }
  }
  for (size_t column = 0; column < widths.size(); ++column) {
    const double width = std::clamp(static_cast<double>(widths[column]) + 2, kMinColumnWidth, kMaxColumnWidth);
    Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width,
                               nullptr),
          "set column width");
  }
  worksheet_freeze_panes(sheet, 1, 0);
}

void WriteWorkbook(const TExportTable& table, const std::string& path) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (workbook == nullptr) throw std::runtime_error("cannot start the workbook " + path);
  try {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, table.name.c_str());
    if (sheet == nullptr) throw std::runtime_error("cannot add the worksheet " + table.name);
    FillSheet(sheet, table, AddFormats(workbook));
  } catch (...) {
    workbook_close(workbook);  // frees the workbook; the half-written file goes with the scratch folder
    throw;
  }
  Check(workbook_close(workbook), "save the workbook");
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read back the workbook " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::string TReceiptFormatter::BuildXlsxExport(TGymFitDB& db, const std::string& kind, const std::string& from_date,
                                               const std::string& to_date) {
  const TExportTable table = BuildExportTable(db, ReadReportRequest(kind, from_date, to_date));
  // libxlsxwriter writes only to a named file, so the workbook passes through a private folder.
  const TScratchFolder folder;
  const std::string path = (folder.Path() / "export.xlsx").string();
  WriteWorkbook(table, path);
  return ReadWholeFile(path);
}
