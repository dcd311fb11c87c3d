// Reads back the first worksheet of an .xlsx file the way a spreadsheet program would see it: each cell's
// type, value and number format, and the column widths. Unpacks the file with the `unzip` command.
#pragma once

#include <map>
#include <string>

struct TSheetCell {
  bool is_text = false;
  std::string text;
  double number = 0;
  std::string number_format;  // "General" unless the cell's style sets one
};

struct TSheet {
  std::map<std::string, TSheetCell> cells;  // by reference, "A1"
  std::map<int, double> column_widths;      // by 1-based column
  std::string sheet_name;
  size_t formula_count = 0;  // cells that hold a formula
};

TSheet ReadXlsxSheet(const std::string& workbook_bytes);
