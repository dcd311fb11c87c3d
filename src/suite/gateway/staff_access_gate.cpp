#include "suite/gateway/staff_access_gate.h"

#include <array>
#include <mutex>
#include <string_view>

#include "suite/gateway/rbac_document.h"
#include "suite/gateway/route_io.h"
#include "suite/gateway/staff_sessions.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

// Reachable without a session even while staff access is on: signing in and out, the sign-in screen's
// configuration, the save that turns staff access on or off (it checks rights itself), the ping other desks
// use to find this one, and error reports.
constexpr std::array<std::string_view, 6> kPublicPaths = {
    "/api/zevaro/rbac/config", "/api/zevaro/rbac/login", "/api/zevaro/rbac/logout",
    "/api/zevaro/rbac/save",   "/api/zevaro/sync/ping",  "/api/zevaro/error-report"};

// Open to every signed-in user whatever the role's flags.
constexpr std::array<std::string_view, 4> kAnySessionPaths = {"/api/state", "/api/zevaro/info", "/api/zevaro/status",
                                                              "/api/zevaro/rbac/audit"};

constexpr std::array<std::string_view, 6> kSettingsPaths = {
    "/api/settings",        "/api/preset",           "/api/zevaro/integrations",
    "/api/zevaro/backup/config", "/api/zevaro/backup/restore", "/api/zevaro/backup/run-now"};

constexpr std::array<std::string_view, 3> kExportPaths = {"/api/zevaro/backup/download", "/api/export-reports",
                                                          "/api/zevaro/sync/export"};

// A POST or PUT whose path holds one of these reads, previews or checks rather than changes records.
constexpr std::array<std::string_view, 8> kReadOnlyPostMarkers = {
    "-view", "preview", "status", "scan", "check-update", "verify", "/api/zevaro/open-url", "/api/zevaro/notify"};

constexpr const char* kSignInRequired = "Please sign in with your staff account to perform this action.";
constexpr const char* kExportDenied = "Your account does not have permission to export or download data.";
constexpr const char* kReadOnlyDenied = "Your account has read-only access and cannot create or modify records.";
constexpr const char* kRestricted = "This action is restricted by your administrator.";

template <std::size_t N>
bool IsOneOf(std::string_view path, const std::array<std::string_view, N>& paths) {
  for (auto candidate : paths) {
    if (path == candidate) return true;
  }
  return false;
}

template <std::size_t N>
bool ContainsAny(std::string_view path, const std::array<std::string_view, N>& markers) {
  for (auto marker : markers) {
    if (path.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

bool Refuse(TSuiteReply& reply, int status, const char* flag_key, const char* message) {
  SetJsonReply(reply, status, FlaggedErrorEnvelope(flag_key, message));
  return true;
}

std::string RequestToken(const TSuiteRequest& request) {
  std::string token = Trim(QueryValue(request.query, "_zvr_tok"));
  if (token.empty() && !Trim(request.body).empty()) {
    token = Trim(JsonText(ParseBodyObject(request.body), "_zvrToken"));
  }
  return token;
}

}  // namespace

bool StaffAccessGate(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  const std::string_view path = request.path;
  if (!StartsWith(path, "/api/")) return false;
  const std::string method = AsciiUpper(Trim(request.method));
  if (method == "OPTIONS") return false;

  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  // No stored document is the default one, in which staff access is off.
  const std::optional<TJson> stored = LoadStoredStaffAccess(manager);
  if (!stored || !StaffAccessEnabled(*stored) || IsOneOf(path, kPublicPaths)) return false;
  const TJson& document = *stored;

  const TJson* user = SessionStaffUser(manager, document, RequestToken(request));
  if (user == nullptr) return Refuse(reply, 401, "rbacRequired", kSignInRequired);
  if (IsOneOf(path, kAnySessionPaths)) return false;

  const char* needed = nullptr;
  if (method == "DELETE") {
    needed = "canDelete";
  } else if (IsOneOf(path, kSettingsPaths) || (path == "/api/zevaro/business-profile" && method != "GET")) {
    needed = "canManageSettings";
  } else if (IsOneOf(path, kExportPaths)) {
    const bool allowed = StaffHasPermission(&document, user, "canExport") ||
                         StaffHasPermission(&document, user, "canManageSettings");
    return allowed ? false : Refuse(reply, 403, "rbacDenied", kExportDenied);
  } else if ((method == "POST" || method == "PUT") && !ContainsAny(path, kReadOnlyPostMarkers)) {
    const bool allowed =
        StaffHasPermission(&document, user, "canCreate") || StaffHasPermission(&document, user, "canEdit");
    return allowed ? false : Refuse(reply, 403, "rbacDenied", kReadOnlyDenied);
  }
  if (needed != nullptr && !StaffHasPermission(&document, user, needed)) {
    return Refuse(reply, 403, "rbacDenied", kRestricted);
  }
  return false;
}
