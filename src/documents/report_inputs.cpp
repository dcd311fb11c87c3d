/*
 * Turns a report's raw kind and dates into a request with defaults filled in, and later binds its
 * window to the report's query. Apostrophes are dropped only from the bound copies, so the
 * documents show the dates as given.
 */
#include "documents/report_inputs.h"

#include "documents/utf8_text.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

constexpr int kDefaultWindowDays = 30;
constexpr size_t kDateLength = 10;

// Only the length is tested: "2025-3-4" has 8 characters and gives way to the default, while
// anything of ten or more is kept.
std::string WindowDate(const std::string& given, int default_offset_days) {
  const std::string date = Trim(given);
  return CharCount(date) < kDateLength ? TGymFitDB::DateStrOffset(default_offset_days) : date;
}

// Apostrophes are dropped from the bound value so that a date typed with one selects the same rows as
// the date without it.
std::string WithoutApostrophes(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != '\'') kept += c;
  }
  return kept;
}

}  // namespace

TReportRequest ReadReportRequest(const std::string& kind, const std::string& from_date,
                                 const std::string& to_date) {
  TReportRequest request;
  request.kind = AsciiLower(Trim(kind));
  if (request.kind != "expiring" && request.kind != "attendance" && request.kind != "trainers") {
    request.kind = "revenue";
  }
  request.from = WindowDate(from_date, -kDefaultWindowDays);
  request.to = WindowDate(to_date, 0);
  return request;
}

void BindReportWindow(SQLite::Statement& query, const TReportRequest& request) {
  query.bind(":from", WithoutApostrophes(request.from));
  query.bind(":to", WithoutApostrophes(request.to));
}
