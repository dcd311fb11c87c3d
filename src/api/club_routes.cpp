#include "api/club_routes.h"

#include <httplib.h>

#include "common/text.h"

namespace {

struct TClubRoute {
  const char* method;
  const char* path;
  bool path_is_prefix;
  void (*run)(TClubCall&);
};

// Order matters only where paths overlap (the receipt prefix); it is kept as the interface documents it.
constexpr TClubRoute kClubRoutes[] = {
    {"GET", "/api/state", false, StateRoute},
    {"POST", "/api/checkin", false, CheckinRoute},
    {"POST", "/api/member", false, MemberRoute},
    {"POST", "/api/renew", false, RenewRoute},
    {"POST", "/api/trainer", false, TrainerRoute},
    {"POST", "/api/pt-session", false, PTSessionRoute},
    {"POST", "/api/plan", false, PlanRoute},
    {"POST", "/api/supplement-sale", false, SupplementSaleRoute},
    {"POST", "/api/settings", false, SettingsRoute},
    {"POST", "/api/preset", false, PresetRoute},
    {"GET", "/api/receipt/", true, ReceiptRoute},
    {"GET", "/api/receipt", false, ReceiptRoute},
    {"GET", "/api/report-preview", false, ReportPreviewRoute},
    {"GET", "/api/export/csv", false, CsvExportRoute},
    {"GET", "/api/export/excel", false, SpreadsheetExportRoute},
    {"GET", "/api/export/xlsx", false, XlsxExportRoute},
};

bool Matches(const TClubRoute& route, const httplib::Request& request) {
  if (request.method != route.method) return false;
  return route.path_is_prefix ? StartsWith(request.path, route.path) : request.path == route.path;
}

}  // namespace

bool RunClubRoute(TClubCall& call) {
  for (const TClubRoute& route : kClubRoutes) {
    if (!Matches(route, call.request)) continue;
    route.run(call);
    return true;
  }
  return false;
}
