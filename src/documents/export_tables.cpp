/*
 * Runs the query of the requested report and copies its rows into a table that the file writers
 * share. BuildExportTable picks one builder by kind; each builder sets out its columns, runs its
 * query to the end and adds one cell per column. Cells are matched to columns by position alone,
 * so a column added or moved in the header needs the same change in the row below it. Numbers stay
 * unformatted until ExportNumberText applies the column's kind.
 */
#include "documents/export_table.h"

#include "documents/fixed_decimals.h"
#include "documents/report_queries.h"

namespace {

TExportCell Text(const SQLite::Statement& row, const char* column) { return {row.getColumn(column).getString(), 0}; }
TExportCell Number(double value) { return {"", value}; }

TExportColumn TextColumn(const char* title) { return {title, TCellKind::Text}; }

// Takes no request because this report has no date window: its query is run without binding one.
TExportTable ExpiringTable(TGymFitDB& db) {
  TExportTable table{"Expiring",
                     {TextColumn("Member No"), TextColumn("Full Name"), TextColumn("Phone"), TextColumn("Plan"),
                      TextColumn("Expiry Date"), TextColumn("Status"), {"Days Left", TCellKind::Count}},
                     {}};
  SQLite::Statement query = db.OpenQuery(kFlaggedMembersSql);
  while (query.executeStep()) {
    // Read once and used twice, as the cell's text and as the date from which the days left are
    // counted.
    const TExportCell expiry = Text(query, "expiry_date");
    table.rows.push_back({Text(query, "member_no"), Text(query, "full_name"), Text(query, "phone"),
                          Text(query, "plan_name"), expiry, Text(query, "status"),
                          Number(TGymFitDB::DaysUntil(expiry.text))});
  }
  return table;
}

TExportTable AttendanceTable(TGymFitDB& db, const TReportRequest& request) {
  TExportTable table{"Attendance",
                     {TextColumn("Checkin Time"), TextColumn("Member No"), TextColumn("Member Name"),
                      TextColumn("Method"), TextColumn("Access Result"), TextColumn("Notes")},
                     {}};
  SQLite::Statement query = db.OpenQuery(std::string(kWindowCheckinsSql) + ";");
  // Binding has to come before the first executeStep; SQLite refuses to bind to a statement that
  // is already running.
  BindReportWindow(query, request);
  while (query.executeStep()) {
    table.rows.push_back({Text(query, "checkin_time"), Text(query, "member_no"), Text(query, "member_name"),
                          Text(query, "method"), Text(query, "access_result"), Text(query, "notes")});
  }
  return table;
}

// The club share is worked out here from the two sums of the query, not from the commission
// percentage, so the three money columns agree with each other.
TExportTable TrainersTable(TGymFitDB& db, const TReportRequest& request) {
  TExportTable table{"Trainers",
                     {TextColumn("Trainer"), TextColumn("Specialty"), {"Commission %", TCellKind::OneDecimal},
                      {"Sessions", TCellKind::Count}, {"Gross Fees", TCellKind::Money},
                      {"Trainer Payout", TCellKind::Money}, {"Club Share", TCellKind::Money}},
                     {}};
  SQLite::Statement query = db.OpenQuery(kTrainerExportSql);
  BindReportWindow(query, request);
  while (query.executeStep()) {
    const double gross = query.getColumn("gf").getDouble();
    const double payout = query.getColumn("tc").getDouble();
    // The difference is rounded because binary fractions leave a remainder: 0.3 - 0.1 gives
    // 0.19999999999999998, which becomes 0.2.
    table.rows.push_back({Text(query, "full_name"), Text(query, "specialty"),
                          Number(query.getColumn("commission_pct").getDouble()),
                          Number(query.getColumn("sc").getInt()), Number(gross), Number(payout),
                          Number(TGymFitDB::RoundMoney(gross - payout))});
  }
  return table;
}

TExportTable RevenueTable(TGymFitDB& db, const TReportRequest& request) {
  TExportTable table{"Revenue",
                     {TextColumn("Receipt No"), TextColumn("Created At"), TextColumn("Member No"),
                      TextColumn("Member Name"), TextColumn("Item"), TextColumn("Category"),
                      TextColumn("Payment Method"), TextColumn("Reference"), TextColumn("Valid Until"),
                      {"Amount", TCellKind::Money}},
                     {}};
  SQLite::Statement query = db.OpenQuery(std::string(kWindowPaymentsSql) + ";");
  BindReportWindow(query, request);
  while (query.executeStep()) {
    table.rows.push_back({Text(query, "receipt_no"), Text(query, "created_at"), Text(query, "member_no"),
                          Text(query, "member_name"), Text(query, "item_name"), Text(query, "category"),
                          Text(query, "payment_method"), Text(query, "reference_no"), Text(query, "valid_until"),
                          Number(query.getColumn("amount").getDouble())});
  }
  return table;
}

}  // namespace

// The kind must match exactly, in lower case. Whatever is not one of the three names falls through
// to revenue.
TExportTable BuildExportTable(TGymFitDB& db, const TReportRequest& request) {
  if (request.kind == "expiring") return ExpiringTable(db);
  if (request.kind == "attendance") return AttendanceTable(db, request);
  if (request.kind == "trainers") return TrainersTable(db, request);
  return RevenueTable(db, request);
}

// A money value of 12.5 gives "12.50" and a count of 3 gives "3". Text cells hold 0 in number, so
// callers write their text instead, as BuildCsvExport does.
std::string ExportNumberText(const TExportCell& cell, TCellKind kind) {
  switch (kind) {
    case TCellKind::OneDecimal: return FixedDecimals(cell.number, 1);
    case TCellKind::Money: return FixedDecimals(cell.number, 2);
    default: return FixedDecimals(cell.number, 0);
  }
}
