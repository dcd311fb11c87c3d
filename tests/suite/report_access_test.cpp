// Which report a query may produce, read as cautiously as the gate must: the club route's query parser is
// not the gate's, so a query only counts as naming a report without money when every reading agrees.
#include <gtest/gtest.h>

#include "suite/gateway/report_access.h"

namespace {

struct TQueryCase {
  const char* query;
  bool financial_preview;
  bool financial_export;
};

TEST(MayBeFinancialReport, OnlyAPlainNameOfAReportWithoutMoneyCountsAsOne) {
  const TQueryCase cases[] = {
      // The interface's own requests.
      {"type=attendance&from=2024-01-01&to=2024-01-31", false, false},
      {"type=expiring&_zvr_tok=ZVRSESS-0123456789ABCDEF01234567", false, false},
      {"type=Attendance", false, false},
      {"type=revenue", true, true},
      {"type=trainers", true, true},
      // An empty or unknown kind is the revenue report.
      {"", true, true},
      {"from=2024-01-01", true, true},
      {"type=sales", true, true},
      {"type=", true, true},
      // Previews fall back on "kind"; exports read "type" only.
      {"kind=expiring", false, true},
      {"kind=revenue", true, true},
      {"kind=attendance&type=revenue", true, true},
      // Any reading that another parser could take for the revenue report.
      {"type=attendance&type=revenue", true, true},
      {"TYPE=attendance", true, true},
      {"typ%65=revenue&type=attendance", true, true},
      {"type=attendance=revenue", true, true},
      {"=type=revenue&type=attendance", true, true},
      {"type=attendance;type=revenue", true, true},
      {"type=%61ttendance", true, true},
      {"type=+attendance", true, true},
      {"type", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MayBeFinancialReport(c.query, TReportUse::Preview), c.financial_preview) << c.query;
    EXPECT_EQ(MayBeFinancialReport(c.query, TReportUse::Export), c.financial_export) << c.query;
  }
}

}  // namespace
