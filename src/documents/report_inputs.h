// What a report request means once read: the kind produced and the date window, both as shown to the
// reader and as bound into the queries. Shared by the previews and the exports.
#pragma once

#include <SQLiteCpp/Statement.h>

#include <string>

struct TReportRequest {
  std::string kind;  // "expiring", "attendance", "trainers" or "revenue"
  // The window as given (trimmed) or defaulted: shown in the documents.
  std::string from;
  std::string to;
};

// Kind trimmed and lower-cased, unknown or empty meaning "revenue"; a date shorter than "yyyy-mm-dd"
// defaults to 30 days ago (from) or today (to). Dates are not otherwise checked.
TReportRequest ReadReportRequest(const std::string& kind, const std::string& from_date,
                                 const std::string& to_date);

// Binds the window to the ":from" and ":to" parameters of a report query.
void BindReportWindow(SQLite::Statement& query, const TReportRequest& request);
