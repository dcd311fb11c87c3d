// The rows of a report download, read once and written out as CSV or as an .xlsx workbook, so both
// files always carry the same columns and values.
#pragma once

#include <string>
#include <vector>

#include "documents/report_inputs.h"
#include "store/gym_fit_db.h"

enum class TCellKind { Text, Count, OneDecimal, Money };

struct TExportColumn {
  std::string title;
  TCellKind kind = TCellKind::Text;
};

// Text columns use text, the others number.
struct TExportCell {
  std::string text;
  double number = 0;
};

struct TExportTable {
  std::string name;  // short and fit for a worksheet tab
  std::vector<TExportColumn> columns;
  std::vector<std::vector<TExportCell>> rows;
};

// Every row of the report's window (no preview limit).
TExportTable BuildExportTable(TGymFitDB& db, const TReportRequest& request);

// A number cell as CSV writes it: a full stop, no grouping, the kind's fixed decimals.
std::string ExportNumberText(const TExportCell& cell, TCellKind kind);
