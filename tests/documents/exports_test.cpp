// Report downloads: CSV text, the spreadsheet (HTML) document and the .xlsx workbook, all listing every row
// of the window (no preview row limit), with texts that a spreadsheet would evaluate written as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "club_records_fixture.h"
#include "documents/receipt_formatter.h"
#include "text_search.h"
#include "xlsx_reader.h"

namespace {

using F = TReceiptFormatter;

// Commas, double quotes, line feeds and carriage returns call for quoting; semicolons, apostrophes
// and outer spaces do not. An equals sign matters only at the start of the text.
TEST(CsvField, QuotesOnlyWhatWouldBreakTheLine) {
  struct Case {
    std::string text, field;
  };
  // The last cases show the two rules acting separately: a leading tab earns the apostrophe but no
  // quotes, while a leading carriage return earns both, with the apostrophe inside the quotes.
  const Case cases[] = {
      {"Amina Wanjiru", "Amina Wanjiru"},
      {"Whey, Vanilla", "\"Whey, Vanilla\""},
      {"He said \"hi\"", "\"He said \"\"hi\"\"\""},
      {"line one\nline two", "\"line one\nline two\""},
      {"carriage\rreturn", "\"carriage\rreturn\""},
      {"  padded  ", "  padded  "},
      {"", ""},
      {"semi;colon 'quote'", "semi;colon 'quote'"},
      {"a=b+c", "a=b+c"},
      // What a spreadsheet would evaluate is made text with a leading apostrophe, quoted as usual after.
      {"=HYPERLINK(\"http://evil.example/\",\"Click\")", "\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"Click\"\")\""},
      {"@SUM(1)", "'@SUM(1)"},
      {"-2+3", "'-2+3"},
      {"+254700111222", "'+254700111222"},
      {"\tcmd", "'\tcmd"},
      {"\rcmd", "\"'\rcmd\""},
  };
  for (const Case& c : cases) EXPECT_EQ(F::CsvField(c.text), c.field) << c.text;
}

// The exports here cover 2025-06-01 to 2025-06-10. The expected days left also fix the pinned
// today at 2025-06-10: an expiry on 06-13 gives 3, one on 06-01 gives -9.
class ExportsTest : public ClubRecordsTest {
 protected:
  std::string Csv(const std::string& kind) { return F::BuildCsvExport(Db(), kind, "2025-06-01", "2025-06-10"); }
  // Builds the workbook and reads it back, so the tests check cells as a reader sees them and not
  // the raw bytes.
  TSheet Xlsx(const std::string& kind) {
    return ReadXlsxSheet(F::BuildXlsxExport(Db(), kind, "2025-06-01", "2025-06-10"));
  }

  // Two payments lie inside the window and the third, on 30 May, just before it. The texts include
  // a comma, double quotes and an empty "Valid Until" to exercise quoting and blank cells.
  void AddRevenueRows() {
    AddPaymentRow({"GF-PAY-001", "2025-06-02 10:15:30", "GF-1001", "Amina Wanjiru", "Whey, Vanilla", "Supplement",
                   1234.5, "M-Pesa", "QJK7Y2", ""});
    AddPaymentRow({"GF-PAY-002", "2025-06-03 11:00:00", "GF-1002", "Brian \"Coach\" Otieno", "Gold Monthly",
                   "Membership", 3500, "Cash", "CA-002", "2025-07-03"});
    AddPaymentRow({"GF-PAY-003", "2025-05-30 09:00:00", "", "Before", "Shake", "Supplement", 5, "Cash", "", ""});
  }
  // Grace has two sessions that count and one cancelled: fees 2000 + 1000.25 = 3000.25, payout 800
  // + 400.1 = 1200.10, club share 1800.15. Zed has only a cancelled session and Abel has none, so
  // both end with zero money.
  void AddTrainerRows() {
    const int grace = AddTrainerRow("Grace Achieng", "Strength & Conditioning", 40);
    const int zed = AddTrainerRow("Zed, Cancelled", "HIIT & Boxing", 35);
    AddTrainerRow("Abel Idle", "Yoga & Mobility", 50);
    AddSessionRow(grace, "2025-06-02", 2000, 800, "Completed");
    AddSessionRow(grace, "2025-06-05", 1000.25, 400.1, "Scheduled");
    AddSessionRow(grace, "2025-06-06", 999, 399.6, "Cancelled");
    AddSessionRow(zed, "2025-06-03", 3000, 1050, "Cancelled");
  }
};

// The newer payment comes first and the May one is absent. Amounts get two decimals and no
// thousands separator, since a comma there would split the field.
TEST_F(ExportsTest, RevenueCsvWritesFullTimestampsAndPointDecimals) {
  AddRevenueRows();
  EXPECT_EQ(Csv("revenue"),
            "Receipt No,Created At,Member No,Member Name,Item,Category,Payment Method,Reference,Valid Until,Amount\r\n"
            "GF-PAY-002,2025-06-03 11:00:00,GF-1002,\"Brian \"\"Coach\"\" Otieno\",Gold Monthly,Membership,Cash,"
            "CA-002,2025-07-03,3500.00\r\n"
            "GF-PAY-001,2025-06-02 10:15:30,GF-1001,Amina Wanjiru,\"Whey, Vanilla\",Supplement,M-Pesa,QJK7Y2,,"
            "1234.50\r\n");
}

// The line feed inside the note stays a bare one within its quotes, while rows end in carriage
// return and line feed.
TEST_F(ExportsTest, AttendanceAndExpiringCsvQuoteTheirTexts) {
  AddCheckinRow({"2025-06-04 08:00:00", "GF-1002", "Brian", "Search", "Expired", "said \"renew\"\nat desk"});
  AddCheckinRow({"2025-06-05 09:00:00", "WALK-IN", "Guest, Visitor", "Walk-In", "Day Pass", ""});
  EXPECT_EQ(Csv("attendance"),
            "Checkin Time,Member No,Member Name,Method,Access Result,Notes\r\n"
            "2025-06-05 09:00:00,WALK-IN,\"Guest, Visitor\",Walk-In,Day Pass,\r\n"
            "2025-06-04 08:00:00,GF-1002,Brian,Search,Expired,\"said \"\"renew\"\"\nat desk\"\r\n");

  // The active member must not appear, and the earliest expiry comes first. The -9 gets no
  // apostrophe, because it is a number and not a text from the database.
  AddMemberRow({"GF-1001", "Amina Wanjiru", "0700000001", "Gold, Monthly", "2025-06-13", "Expiring"});
  AddMemberRow({"GF-1002", "Brian", "0700000002", "Monthly", "2025-06-01", "Expired"});
  AddMemberRow({"GF-1004", "Active Anne", "0700000004", "Monthly", "2025-12-01", "Active"});
  EXPECT_EQ(Csv("expiring"),
            "Member No,Full Name,Phone,Plan,Expiry Date,Status,Days Left\r\n"
            "GF-1002,Brian,0700000002,Monthly,2025-06-01,Expired,-9\r\n"
            "GF-1001,Amina Wanjiru,0700000001,\"Gold, Monthly\",2025-06-13,Expiring,3\r\n");
}

// Sessions counts the cancelled one too, giving 3 for Grace, while the money columns leave its 999
// out. Commission has one decimal, the amounts two.
TEST_F(ExportsTest, TrainersCsvListsEveryTrainerWithCentsAmounts) {
  AddTrainerRows();
  const std::string csv = Csv("trainers");
  std::istringstream lines(csv);
  std::string header, first;
  // getline splits at the line feed and keeps the carriage return, which is why the expected lines
  // end in one.
  std::getline(lines, header);
  std::getline(lines, first);
  EXPECT_EQ(header, "Trainer,Specialty,Commission %,Sessions,Gross Fees,Trainer Payout,Club Share\r");
  EXPECT_EQ(first, "Grace Achieng,Strength & Conditioning,40.0,3,3000.25,1200.10,1800.15\r");
  // Equal payouts come in the database's order.
  std::set<std::string> rest;
  // Zed and Abel tie at a payout of zero, so their lines are compared as a set and either order
  // passes.
  for (std::string line; std::getline(lines, line);) rest.insert(line);
  EXPECT_EQ(rest, (std::set<std::string>{"\"Zed, Cancelled\",HIIT & Boxing,35.0,1,0.00,0.00,0.00\r",
                                         "Abel Idle,Yoga & Mobility,50.0,0,0.00,0.00,0.00\r"}));
  // getline would also accept a last line without its line feed, so the file's ending is checked
  // separately.
  EXPECT_TRUE(csv.ends_with("\r\n"));
}

// The kind "anything" matches no report name and gets the revenue columns, which pins revenue as
// the fallback.
TEST_F(ExportsTest, EmptyWindowGivesTheHeaderLineOnly) {
  struct Case {
    const char* kind;
    const char* csv;
  };
  for (const Case& c :
       {Case{"expiring", "Member No,Full Name,Phone,Plan,Expiry Date,Status,Days Left\r\n"},
        Case{"attendance", "Checkin Time,Member No,Member Name,Method,Access Result,Notes\r\n"},
        Case{"trainers", "Trainer,Specialty,Commission %,Sessions,Gross Fees,Trainer Payout,Club Share\r\n"},
        Case{"anything",
             "Receipt No,Created At,Member No,Member Name,Item,Category,Payment Method,Reference,Valid Until,"
             "Amount\r\n"}}) {
    EXPECT_EQ(Csv(c.kind), c.csv) << c.kind;
  }
}

// Uses more rows than the preview lists, so a row limit leaking into the exports would show up in
// the counts.
TEST_F(ExportsTest, CsvAndSpreadsheetListEveryRowOfTheWindow) {
  AddManyPayments(300);
  const std::string csv = Csv("revenue");
  // The header plus 300 payments. No text in these rows contains a line break, so counting line
  // ends counts rows.
  EXPECT_EQ(CountOf(csv, "\r\n"), 301u);
  EXPECT_EQ(CountOf(csv, "GF-PAY-001,"), 1u);
  const std::string sheet = F::BuildSpreadsheetExport(Db(), "revenue", "2025-06-01", "2025-06-10");
  EXPECT_EQ(CountOf(sheet, "<tr><td><code>GF-PAY-"), 300u);
  EXPECT_EQ(CountOf(sheet, "<code>GF-PAY-001</code>"), 1u);
  EXPECT_TRUE(Contains(sheet, "Total Receipts<strong>300</strong>"));
  // 300 payments of 10.01 make 3003.00; the total must cover the full list, not a shortened one.
  EXPECT_TRUE(Contains(sheet, "Total Collections<strong>KES 3,003.00</strong>"));
  EXPECT_FALSE(Contains(sheet, "Showing the newest")) << "nothing is left out";

  AddManyCheckins(260);
  const std::string visits = F::BuildSpreadsheetExport(Db(), "attendance", "2025-06-01", "2025-06-10");
  // AddManyCheckins puts its visits on the same day, so this prefix matches once per row.
  EXPECT_EQ(CountOf(visits, "<tr><td>2025-06-05"), 260u);
  EXPECT_EQ(CountOf(Csv("attendance"), "\r\n"), 261u);
}

// The body must equal the preview's HTML byte for byte. That holds only because none of these rows
// has a text a spreadsheet would evaluate; such a cell would be marked in the export but not in
// the preview.
TEST_F(ExportsTest, SpreadsheetWrapsThePreviewHtmlInAnOfficeDocument) {
  AddRevenueRows();
  const std::string preview_html =
      F::BuildReportPreview(Db(), "Sales", "2025-06-01", "2025-06-10")["html"].get<std::string>();
  EXPECT_EQ(F::BuildSpreadsheetExport(Db(), "Sales", "2025-06-01", "2025-06-10"),
            "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:"
            "excel\" xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta charset=\"utf-8\"><title>Zevaro Fit "
            "Export</title></head><body>" +
                preview_html + "</body></html>");
}

TEST_F(ExportsTest, XlsxHoldsTheCsvRowsAsTypedCells) {
  AddRevenueRows();
  const TSheet sheet = Xlsx("revenue");
  EXPECT_EQ(sheet.sheet_name, "Revenue");
  // A header row and two payment rows of ten cells, less the empty "Valid Until" left blank.
  ASSERT_EQ(sheet.cells.size(), 29u);
  // Row 3 is GF-PAY-001, the older payment, which has no end date. Its cell is missing altogether
  // rather than present with an empty text.
  EXPECT_EQ(sheet.cells.count("I3"), 0u);
  const std::string headers[] = {"Receipt No", "Created At", "Member No",      "Member Name", "Item",
                                 "Category",   "Payment Method", "Reference", "Valid Until", "Amount"};
  for (size_t column = 0; column < 10; ++column) {
    // Builds the cell name from one letter, which is enough for ten columns: column 0 gives A1,
    // column 9 gives J1.
    const std::string ref = std::string(1, static_cast<char>('A' + column)) + "1";
    EXPECT_TRUE(sheet.cells.at(ref).is_text) << ref;
    EXPECT_EQ(sheet.cells.at(ref).text, headers[column]) << ref;
  }
  EXPECT_EQ(sheet.cells.at("A2").text, "GF-PAY-002");
  EXPECT_EQ(sheet.cells.at("B2").text, "2025-06-03 11:00:00") << "timestamps stay text";
  EXPECT_EQ(sheet.cells.at("D2").text, "Brian \"Coach\" Otieno");
  EXPECT_EQ(sheet.cells.at("I2").text, "2025-07-03") << "dates stay text";
  EXPECT_TRUE(sheet.cells.at("I2").is_text);
  EXPECT_EQ(sheet.cells.at("E3").text, "Whey, Vanilla");
  EXPECT_FALSE(sheet.cells.at("J3").is_text);
  EXPECT_EQ(sheet.cells.at("J3").number, 1234.5);
  EXPECT_EQ(sheet.cells.at("J3").number_format, "#,##0.00");
  EXPECT_EQ(sheet.cells.at("J2").number, 3500);
  // Columns fit their longest entry: the timestamps are 19 characters, "Amount" values 8 ("1,234.50").
  EXPECT_GE(sheet.column_widths.at(2), 19);
  // Widths are keyed by column number from 1, so 4 is column D, whose longest entry, the coach's
  // name with its quotes, has 20 characters.
  EXPECT_GE(sheet.column_widths.at(4), 20);
  EXPECT_GE(sheet.column_widths.at(10), 8);
  // The upper bound shows that the width follows the column's own content instead of one wide
  // setting for the sheet.
  EXPECT_LE(sheet.column_widths.at(10), 12);
}

// Grace has the highest payout and so stands in row 2, where the checks below look.
TEST_F(ExportsTest, XlsxWritesCountsPercentagesAndMoneyAsNumbers) {
  AddTrainerRows();
  const TSheet trainers = Xlsx("trainers");
  EXPECT_EQ(trainers.sheet_name, "Trainers");
  EXPECT_EQ(trainers.cells.at("A2").text, "Grace Achieng");
  struct Expected {
    const char* ref;
    double number;
    const char* format;
  };
  // The percentage is stored as 40 with one decimal, not as the fraction 0.4 in a percent format.
  for (const Expected& e : {Expected{"C2", 40, "0.0"}, Expected{"D2", 3, "General"},
                            Expected{"E2", 3000.25, "#,##0.00"}, Expected{"F2", 1200.1, "#,##0.00"},
                            Expected{"G2", 1800.15, "#,##0.00"}}) {
    const TSheetCell& cell = trainers.cells.at(e.ref);
    EXPECT_FALSE(cell.is_text) << e.ref;
    // The sums come from floating-point additions such as 800 + 400.1, so a tiny rounding
    // difference is allowed.
    EXPECT_DOUBLE_EQ(cell.number, e.number) << e.ref;
    EXPECT_EQ(cell.number_format, e.format) << e.ref;
  }
  // A header and three trainers of seven cells each: zeros are written as cells, unlike empty
  // texts, which are left out.
  EXPECT_EQ(trainers.cells.size(), 28u);

  AddMemberRow({"GF-1002", "Brian", "0700000002", "Monthly", "2025-06-01", "Expired"});
  const TSheet expiring = Xlsx("expiring");
  EXPECT_TRUE(expiring.cells.at("E2").is_text);
  EXPECT_EQ(expiring.cells.at("E2").text, "2025-06-01");
  // Days left stays a number even though it is negative; only texts with a leading minus are
  // treated as formula-like.
  EXPECT_FALSE(expiring.cells.at("G2").is_text);
  EXPECT_EQ(expiring.cells.at("G2").number, -9);
}

// One set of rows goes through all three formats, since each has its own way of keeping a text
// from being evaluated. The rows are inserted oldest first and listed newest first, so the last
// one inserted is at the top.
TEST_F(ExportsTest, TextsThatWouldRunAsFormulasAreWrittenAsText) {
  const std::string hyperlink = "=HYPERLINK(\"http://evil.example/\",\"Click\")";
  AddPaymentRow({"GF-PAY-001", "2025-06-02 10:00:00", "GF-1001", hyperlink, "Shake", "Supplement", 350, "Cash",
                 "CA-1", ""});
  AddPaymentRow({"GF-PAY-002", "2025-06-03 10:00:00", "GF-1002", "@SUM(1)", "Shake", "Supplement", 350, "Cash",
                 "CA-2", ""});
  AddPaymentRow({"GF-PAY-003", "2025-06-04 10:00:00", "GF-1003", "-2+3", "Refund", "Supplement", -50, "Cash",
                 "CA-3", ""});
  AddPaymentRow({"GF-PAY-004", "2025-06-05 10:00:00", "GF-1004", "Amina", "Shake", "Supplement", 350, "Cash",
                 "CA-4", ""});

  // CSV: an apostrophe in front; the negative amount is still a number.
  const std::string csv = Csv("revenue");
  EXPECT_TRUE(Contains(csv, "GF-PAY-004,2025-06-05 10:00:00,GF-1004,Amina,Shake,"));
  EXPECT_TRUE(Contains(csv, "GF-PAY-003,2025-06-04 10:00:00,GF-1003,'-2+3,Refund,Supplement,Cash,CA-3,,-50.00\r\n"));
  EXPECT_TRUE(Contains(csv, ",GF-1002,'@SUM(1),"));
  EXPECT_TRUE(Contains(csv, ",GF-1001,\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"Click\"\")\",Shake,"));

  // The spreadsheet document: the office "text" marks on those cells only, not on amounts or plain names.
  TGymSettings settings;
  // Loads the stored settings first, so that saving changes the club name and leaves the other
  // values as they were.
  Db().GetSettings(settings);
  settings.club_name = "=Club";
  std::string error;
  ASSERT_TRUE(Db().SaveSettings(settings, error)) << error;
  // The mark starts with a space because it is placed directly behind the tag name or an existing
  // attribute.
  const std::string mark = " x:str style=\"mso-number-format:'\\@'\"";
  const std::string sheet = F::BuildSpreadsheetExport(Db(), "revenue", "2025-06-01", "2025-06-10");
  EXPECT_TRUE(Contains(sheet, "<td" + mark + "><strong>" + F::HtmlEscape(hyperlink) + "</strong></td>"));
  EXPECT_TRUE(Contains(sheet, "<td" + mark + "><strong>@SUM(1)</strong></td>"));
  EXPECT_TRUE(Contains(sheet, "<td" + mark + "><strong>-2+3</strong></td>"));
  EXPECT_TRUE(Contains(sheet, "<td><strong>Amina</strong></td>"));
  EXPECT_TRUE(Contains(sheet, "<td class=\"gf-num\"><strong>KES 350.00</strong></td>"));
  // The refund's money text starts with a minus sign too.
  EXPECT_TRUE(Contains(sheet, "<td class=\"gf-num\"" + mark + "><strong>-KES 50.00</strong></td>"));
  EXPECT_TRUE(Contains(sheet, "<h2 class=\"gf-rep-h1\"" + mark + ">=Club</h2>"));
  // Three names, the refund's amount and the club heading make five; a mark on any further cell
  // would break the count.
  EXPECT_EQ(CountOf(sheet, mark), 5u);
  // The preview is shown in a browser, never evaluated: its markup is unchanged.
  EXPECT_FALSE(Contains(F::BuildReportPreview(Db(), "revenue", "2025-06-01", "2025-06-10")["html"].get<std::string>(),
                        "x:str"));

  // The workbook: string cells, formatted as Text, no formula anywhere; the amount is a number.
  const TSheet workbook = Xlsx("revenue");
  EXPECT_EQ(workbook.formula_count, 0u);
  // Newest first puts Amina's payment of 5 June in row 2 and the hyperlink of 2 June in row 5.
  const std::pair<const char*, std::string> texts[] = {{"D2", "Amina"}, {"D3", "-2+3"}, {"D4", "@SUM(1)"},
                                                       {"D5", hyperlink}};
  for (const auto& [ref, text] : texts) {
    ASSERT_EQ(workbook.cells.count(ref), 1u) << ref;
    EXPECT_TRUE(workbook.cells.at(ref).is_text) << ref;
    EXPECT_EQ(workbook.cells.at(ref).text, text) << ref;
  }
  // An ordinary name keeps the default format, so the Text format below is shown to depend on the
  // content.
  EXPECT_EQ(workbook.cells.at("D2").number_format, "General");
  for (const char* ref : {"D3", "D4", "D5"}) EXPECT_EQ(workbook.cells.at(ref).number_format, "@") << ref;
  EXPECT_FALSE(workbook.cells.at("J3").is_text);
  EXPECT_EQ(workbook.cells.at("J3").number, -50);
}

// The formula-like texts sit in different columns per report, so the marking has to work on cells
// in general and not just on the name column.
TEST_F(ExportsTest, EveryKindOfSpreadsheetMarksItsFormulaLikeCells) {
  AddMemberRow({"GF-1002", "@Brian", "+254700000002", "Monthly", "2025-06-01", "Expired"});
  AddCheckinRow({"2025-06-04 08:00:00", "GF-1002", "Brian", "Search", "Expired", "=1+1"});
  const int coach = AddTrainerRow("Grace", "-HIIT", 40);
  AddSessionRow(coach, "2025-06-02", 2000, 800, "Completed");
  const std::string mark = " x:str style=\"mso-number-format:'\\@'\"";
  struct Case {
    const char* kind;
    // Some entries are ordinary cells that must appear without a mark, such as the method "Search"
    // or the payout.
    std::vector<std::string> marked;  // the cells, as the spreadsheet writes them
    // The exact number of marks in the document. For "expiring" these are the name, the phone with
    // its plus sign and the "-9 d" cell; the member number, plan and date add none.
    size_t marks;
  };
  const Case cases[] = {
      {"expiring",
       {"<td" + mark + "><strong>@Brian</strong></td>", "<td" + mark + ">+254700000002</td>",
        "<td class=\"gf-num\"" + mark + ">-9 d</td>"},
       3},
      {"attendance", {"<td" + mark + ">=1+1</td>", "<td>Search</td>"}, 1},
      {"trainers", {"<td" + mark + ">-HIIT</td>", "<td class=\"gf-num\"><strong>KES 800.00</strong></td>"}, 1},
  };
  for (const Case& c : cases) {
    const std::string sheet = F::BuildSpreadsheetExport(Db(), c.kind, "2025-06-01", "2025-06-10");
    for (const std::string& cell : c.marked) EXPECT_TRUE(Contains(sheet, cell)) << c.kind << ": " << cell;
    EXPECT_EQ(CountOf(sheet, mark), c.marks) << c.kind;
  }
}

// The six headers fill A1 to F1, so finding "Notes" in F1 and six cells in total rules out any
// data row.
TEST_F(ExportsTest, XlsxOfAnEmptyWindowHasTheHeaderRowOnly) {
  const TSheet sheet = Xlsx("attendance");
  EXPECT_EQ(sheet.sheet_name, "Attendance");
  EXPECT_EQ(sheet.cells.size(), 6u);
  EXPECT_EQ(sheet.cells.at("F1").text, "Notes");
}

}  // namespace
