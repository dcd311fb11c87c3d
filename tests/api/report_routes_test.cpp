// Report previews and the CSV, spreadsheet and .xlsx downloads with their names.
#include "api_fixture.h"

namespace {

class ReportRoutes : public ApiTest {
 protected:
  // Registering puts a payment into the revenue report, and the check-in puts one row into the
  // attendance report. The tests below rely on both.
  void SetUp() override {
    ApiTest::SetUp();
    const Json member = Register("Ann Wanjiku", AddPlan("Monthly Gym", "Membership", 30, 2500))["member"];
    PostJson("/api/checkin", {{"query", member["member_no"]}});
  }
};

TEST_F(ReportRoutes, PreviewTakesTypeOrKind) {
  const Json by_type = BodyJson(Get("/api/report-preview?type=attendance&from=2025-06-01&to=2025-06-10"));
  EXPECT_EQ(KeysOf(by_type),
            (std::vector<std::string>{"ok", "type", "from", "to", "title", "summary", "rows", "html"}));
  EXPECT_EQ(by_type["type"], "attendance");
  EXPECT_EQ(by_type["from"], "2025-06-01");
  // The one row is the check-in made in SetUp, which must fall inside the requested dates.
  EXPECT_EQ(by_type["rows"].size(), 1u);

  const Json by_kind = BodyJson(Get("/api/report-preview?kind=attendance&from=2025-06-01&to=2025-06-10"));
  // Comparing the entire answer shows that "kind" is a full alias, down to the reported type. When
  // both are given, as in the next request, "type" decides.
  EXPECT_EQ(by_kind, by_type);
  const Json type_wins = BodyJson(Get("/api/report-preview?type=revenue&kind=attendance"));
  EXPECT_EQ(type_wins["type"], "revenue");
}

TEST_F(ReportRoutes, CsvWithoutParametersIsTheRevenueDownload) {
  const auto reply = Get("/api/export/csv");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  // The default type also reaches the file name, so a request without parameters is named like an
  // explicit revenue export.
  EXPECT_EQ(reply->get_header_value("Content-Disposition"), "attachment; filename=\"zevaro_fit_revenue.csv\"");
  EXPECT_EQ(reply->get_header_value("Connection"), "close");
  EXPECT_NE(reply->body.find("Ann Wanjiku"), std::string::npos);
  // The last record must end in CRLF too, not only those between records.
  EXPECT_EQ(reply->body.substr(reply->body.size() - 2), "\r\n");
}

TEST_F(ReportRoutes, SpreadsheetHoldsTheAttendancePreviewTable) {
  // The type decodes to " Attendance ", so this also covers trimming and lower-casing before the
  // report is chosen and the file is named.
  const auto reply = Get("/api/export/excel?type=%20Attendance%20");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "application/vnd.ms-excel; charset=utf-8");
  EXPECT_EQ(reply->get_header_value("Content-Disposition"), "attachment; filename=\"zevaro_fit_attendance.xls\"");
  const Json preview = BodyJson(Get("/api/report-preview?type=attendance"));
  // The preview's table must appear unchanged inside the spreadsheet, which ties the download to
  // what the page shows.
  EXPECT_NE(reply->body.find(preview["html"].get<std::string>()), std::string::npos);
}

TEST_F(ReportRoutes, XlsxIsAWorkbookDownload) {
  const auto reply = Get("/api/export/xlsx?type=attendance");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Content-Type"),
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  EXPECT_EQ(reply->get_header_value("Content-Disposition"), "attachment; filename=\"zevaro_fit_attendance.xlsx\"");
  // An .xlsx file is a ZIP package, and these four bytes open a ZIP entry. rfind with position 0
  // tests only the start of the body.
  EXPECT_EQ(reply->body.rfind("PK\x03\x04", 0), 0u);
}

TEST_F(ReportRoutes, TheDownloadNameKeepsOnlySafeCharacters) {
  // Each type is reduced to characters that fit a quoted file name. In the first, the quote,
  // semicolon, spaces, equals sign, dot, colon and line break go, letters become lower case, and
  // the hyphen and digit stay: "filenameevilexex-injected1". In the second, both UTF-8 bytes of
  // the accented letter are dropped, leaving "rvenue"; in the third, dots and slashes go, leaving
  // "etc".
  const std::pair<const char*, const char*> cases[] = {
      {"/api/export/csv?type=%22%3B%20filename%3Devil.exe%0D%0AX-Injected:%201", "zevaro_fit_filenameevilexex-injected1.csv"},
      {"/api/export/excel?type=r%C3%A9venue", "zevaro_fit_rvenue.xls"},
      {"/api/export/xlsx?type=..%2F..%2Fetc", "zevaro_fit_etc.xlsx"},
  };
  for (const auto& [path, name] : cases) {
    const auto reply = Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 200) << path;
    EXPECT_EQ(reply->get_header_value("Content-Disposition"), std::string("attachment; filename=\"") + name + "\"");
    // This header would appear if the decoded line break reached the reply's head.
    EXPECT_FALSE(reply->has_header("X-Injected"));
  }
}

}  // namespace
