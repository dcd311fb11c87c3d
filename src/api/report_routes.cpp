// Report previews and the CSV, spreadsheet and .xlsx downloads of the same reports.
#include "api/club_routes.h"
#include "api/http_replies.h"
#include "api/json_text.h"
#include "documents/receipt_formatter.h"
#include "common/text.h"

namespace {

using TExportBuilder = std::string (*)(TGymFitDB&, const std::string&, const std::string&, const std::string&);

// Only letters, digits, "-" and "_" of the requested kind reach the download name: the kind comes from the
// query string and must not be able to shape the Content-Disposition header.
std::string DownloadKind(const std::string& kind) {
  std::string clean;
  for (const char c : kind) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter || (c >= '0' && c <= '9') || c == '-' || c == '_') clean += c;
  }
  return clean;
}

void SendExport(TClubCall& call, TExportBuilder build, const char* content_type, const char* extension) {
  std::string kind = AsciiLower(Trim(QueryParam(call, "type")));
  if (kind.empty()) kind = "revenue";
  const std::string body = build(call.db, kind, QueryParam(call, "from"), QueryParam(call, "to"));
  SendText(body, content_type, 200, call.response, "zevaro_fit_" + DownloadKind(kind) + extension);
}

}  // namespace

void ReportPreviewRoute(TClubCall& call) {
  std::string kind = QueryParam(call, "type");
  if (kind.empty()) kind = QueryParam(call, "kind");
  const auto preview =
      TReceiptFormatter::BuildReportPreview(call.db, kind, QueryParam(call, "from"), QueryParam(call, "to"));
  SendJson(DumpJson(preview), 200, call.response);
}

void CsvExportRoute(TClubCall& call) {
  SendExport(call, TReceiptFormatter::BuildCsvExport, "text/csv; charset=utf-8", ".csv");
}

void SpreadsheetExportRoute(TClubCall& call) {
  SendExport(call, TReceiptFormatter::BuildSpreadsheetExport, "application/vnd.ms-excel; charset=utf-8", ".xls");
}

void XlsxExportRoute(TClubCall& call) {
  SendExport(call, TReceiptFormatter::BuildXlsxExport,
             "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", ".xlsx");
}
