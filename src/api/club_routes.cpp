#include "api/club_routes.h"

#include "api/json_body.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

// A desk form is a handful of fields; the settings carry the club's logo as a data URI.
constexpr std::size_t kFormBody = std::size_t{64} << 10;
constexpr std::size_t kSettingsBody = std::size_t{8} << 20;
// A photo of at most 300 KB as base64 in a data URI, with room to spare; a larger one is refused unread.
constexpr std::size_t kPhotoBody = std::size_t{1} << 20;

struct TClubRoute {
  const char* method;
  const char* path;
  bool path_is_prefix;
  void (*run)(TClubCall&);
  std::size_t body_limit = kFormBody;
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
    {"POST", "/api/settings", false, SettingsRoute, kSettingsBody},
    {"POST", "/api/preset", false, PresetRoute},
    {"GET", "/api/receipt/", true, ReceiptRoute},
    {"GET", "/api/receipt", false, ReceiptRoute},
    {"GET", "/api/report-preview", false, ReportPreviewRoute},
    {"GET", "/api/export/csv", false, CsvExportRoute},
    {"GET", "/api/export/excel", false, SpreadsheetExportRoute},
    {"GET", "/api/export/xlsx", false, XlsxExportRoute},
    {"GET", "/api/members", false, MembersRoute},
    {"GET", "/api/checkin-candidates", false, CheckinCandidatesRoute},
    {"GET", "/api/desk", false, DeskRoute},
    {"GET", "/api/member-profile", false, MemberProfileRoute},
    {"POST", "/api/member-update", false, MemberUpdateRoute},
    {"POST", "/api/member-photo", false, MemberPhotoRoute, kPhotoBody},
    {"GET", "/api/member-photo", false, MemberPhotoImageRoute},
    {"GET", "/api/phone-owners", false, PhoneOwnersRoute},
    {"GET", "/api/audit", false, AuditRoute},
    {"POST", "/api/payment-correction", false, PaymentCorrectionRoute},
    {"POST", "/api/pt-session-cancel", false, PTSessionCancelRoute},
    {"POST", "/api/till-sale", false, TillSaleRoute},
    {"GET", "/api/till-receipt/", true, TillReceiptRoute},
    {"GET", "/api/cash-up", false, CashUpRoute},
    {"GET", "/api/cash-up/export", false, CashUpExportRoute},
};

bool Matches(const TClubRoute& route, std::string_view method, std::string_view path) {
  if (method != route.method) return false;
  return route.path_is_prefix ? StartsWith(path, route.path) : path == route.path;
}

}  // namespace

bool RunClubRoute(TClubCall& call) {
  for (const TClubRoute& route : kClubRoutes) {
    if (!Matches(route, call.request.method, call.request.path)) continue;
    // Routes run one at a time, so the store's acting staff is this request's until the route ends.
    const TActingStaffScope acting(call.db, call.acting_staff);
    try {
      route.run(call);
    } catch (const TBadFieldValue&) {
      // Every route reads all its fields before it writes or answers anything, so nothing is half done.
      SendRefusal(call, kBadBodyMessage);
    }
    return true;
  }
  return false;
}

std::optional<std::size_t> ClubRouteBodyLimit(std::string_view method, std::string_view path) {
  for (const TClubRoute& route : kClubRoutes) {
    if (Matches(route, method, path)) return route.body_limit;
  }
  return std::nullopt;
}

void ForEachClubRoute(const std::function<void(std::string_view, std::string_view, bool)>& visit) {
  for (const TClubRoute& route : kClubRoutes) visit(route.method, route.path, route.path_is_prefix);
}
