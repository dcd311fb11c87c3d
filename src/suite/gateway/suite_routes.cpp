#include "suite/gateway/suite_routes.h"

#include <iostream>
#include <string_view>

#include "suite/gateway/backup_routes.h"
#include "suite/gateway/business_routes.h"
#include "suite/gateway/cloud_vault_routes.h"
#include "suite/gateway/customer_routes.h"
#include "suite/gateway/hardware_routes.h"
#include "suite/gateway/notify_route.h"
#include "suite/gateway/reminder_routes.h"
#include "suite/gateway/integration_routes.h"
#include "suite/gateway/messaging_routes.h"
#include "suite/gateway/payment_routes.h"
#include "suite/gateway/route_io.h"
#include "suite/gateway/staff_routes.h"
#include "suite/gateway/support_routes.h"
#include "suite/gateway/sync_routes.h"
#include "suite/services/zevaro_manager.h"

namespace {

using TBodyHandler = void (*)(TZevaroManager&, const TJson&, TSuiteReply&);
using TRequestHandler = void (*)(TZevaroManager&, const TSuiteRequest&, TSuiteReply&);
using TRequestBodyHandler = void (*)(TZevaroManager&, const TSuiteRequest&, const TJson&, TSuiteReply&);

void SyncPing(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  TJson body = TJson::object();
  body["ok"] = true;
  body["appSlug"] = manager.AppSlug();
  body["appName"] = manager.AppName();
  body["version"] = TZevaroManager::SuiteVersion;
  body["machineId"] = manager.MachineId();
  body["port"] = manager.Port();
  body["lanPhoneURL"] = "http://" + manager.LanIp() + ":" + std::to_string(manager.Port()) + "/";
  SetJsonReply(reply, 200, body);
}

void CheckUpdate(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  manager.StartBackgroundCheck();
  TJson body = TJson::object();
  body["ok"] = true;
  body["message"] = std::string("Checking ") + kVendorSiteName + " for latest updates in background...";
  SetJsonReply(reply, 200, body);
}

// The gate has let only an administrator (or, while staff access is off, the desk itself) this far. The
// program stops through its orderly shutdown, which closes the database and then launches the staged update;
// it starts only once this reply has left, since the shutdown stops the server that is sending it.
void RestartUpdate(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  SetJsonReply(reply, 200, TJson::parse(R"({"ok":true,"restarting":true})"));
  reply.after_reply = [&manager] { manager.RequestShutdown(); };
}

// Staff documents hold every user and role; everything else is a handful of fields.
constexpr std::size_t kSmallBody = std::size_t{64} << 10;
constexpr std::size_t kStaffBody = std::size_t{1} << 20;

struct TRoute {
  std::string_view method;
  std::string_view path;
  TRequestHandler on_request = nullptr;  // routes that read the query or nothing
  TBodyHandler on_body = nullptr;        // POST routes that read the JSON body
  std::size_t body_limit = kSmallBody;
  TRequestBodyHandler on_request_body = nullptr;  // POST routes that read the JSON body and who sent it
};

// Routes of suite services that the program does not have yet are absent and answer the no-route 404.
constexpr TRoute kRoutes[] = {
    {"GET", "/api/zevaro/rbac/config", HandleStaffConfig, nullptr},
    {"GET", "/api/zevaro/sync/ping", SyncPing, nullptr},
    {"POST", "/api/zevaro/check-update", CheckUpdate, nullptr},
    {"POST", "/api/zevaro/restart-update", RestartUpdate, nullptr},
    {"POST", "/api/zevaro/rbac/login", nullptr, HandleStaffLogin},
    {"POST", "/api/zevaro/rbac/logout", nullptr, HandleStaffLogout},
    {"POST", "/api/zevaro/rbac/save", nullptr, nullptr, kStaffBody, HandleStaffSave},
    {"POST", "/api/zevaro/rbac/audit", nullptr, HandleStaffAudit},
    {"POST", "/api/zevaro/notify", nullptr, HandleNotify},
    {"GET", "/api/zevaro/business-profile", HandleBusinessProfile, nullptr},
    {"POST", "/api/zevaro/business-profile", nullptr, HandleBusinessProfileSave},
    {"GET", "/api/zevaro/customers", HandleCustomerList, nullptr},
    {"POST", "/api/zevaro/customers", nullptr, nullptr, kSmallBody, HandleCustomerPost},
    {"DELETE", "/api/zevaro/customers", nullptr, nullptr, kSmallBody, HandleCustomerDelete},
    {"GET", "/api/zevaro/info", HandleInfo, nullptr},
    {"POST", "/api/zevaro/integrations", nullptr, HandleIntegrationsSave},
    {"POST", "/api/zevaro/sms/send", nullptr, HandleSmsSend},
    {"POST", "/api/zevaro/messaging/send", nullptr, HandleMessagingSend},
    {"POST", "/api/zevaro/customer-paystack/charge", nullptr, HandlePaystackCharge},
    {"GET", "/api/zevaro/customer-paystack/verify", HandlePaystackVerify, nullptr},
    {"POST", "/api/zevaro/customer-paypal/create", nullptr, HandlePayPalCreate},
    {"GET", "/api/zevaro/customer-paypal/verify", HandlePayPalVerify, nullptr},
    {"GET", "/api/zevaro/backup/status", HandleBackupStatus, nullptr},
    {"GET", "/api/zevaro/backup/download", HandleBackupDownload, nullptr},
    {"POST", "/api/zevaro/backup/config", nullptr, HandleBackupConfigSave},
    {"POST", "/api/zevaro/backup/run-now", nullptr, HandleBackupRunNow},
    {"POST", "/api/zevaro/backup/restore", nullptr, HandleBackupRestore, kBackupRestoreBodyLimit},
    {"POST", "/api/zevaro/backup/pick-folder", nullptr, HandleBackupPickFolder},
    {"POST", "/api/zevaro/backup/cloud/status", nullptr, HandleCloudBackupStatus},
    {"POST", "/api/zevaro/backup/cloud/restore", nullptr, HandleCloudBackupRestore},
    {"POST", "/api/zevaro/backup/cloud/delete", nullptr, HandleCloudBackupDelete},
    {"GET", "/api/zevaro/hardware/scan", HandleHardwareScan, nullptr},
    {"POST", "/api/zevaro/hardware/scan", HandleHardwareScan, nullptr},
    {"POST", "/api/zevaro/hardware/print", nullptr, HandleHardwarePrint},
    {"POST", "/api/zevaro/hardware/cash-drawer", nullptr, HandleCashDrawer},
    {"GET", "/api/zevaro/reminders", HandleReminders, nullptr},
    {"GET", "/api/zevaro/reminders/preview", HandleReminderPreview, nullptr},
    {"POST", "/api/zevaro/reminders/settings", nullptr, HandleReminderSettingsSave},
    {"POST", "/api/zevaro/reminders/send-now", nullptr, HandleReminderSendNow},
    {"POST", "/api/zevaro/support-ticket", nullptr, HandleSupportTicket},
    {"POST", "/api/zevaro/provider-request", nullptr, HandleProviderRequest},
    {"POST", "/api/zevaro/error-report", nullptr, HandleErrorReport},
    {"POST", "/api/zevaro/open-url", nullptr, HandleOpenUrl},
    {"GET", "/api/zevaro/sync/export", HandleSyncExport, nullptr},
    {"POST", "/api/zevaro/sync/import", nullptr, HandleSyncImport, kSyncImportBodyLimit},
    {"POST", "/api/zevaro/sync/cloud-now", nullptr, HandleCloudSyncNow},
};

// The body as the routes take it. One that is not a JSON object is answered as an empty one, which changes
// nothing; the line on standard error says why a save that came with text changed nothing.
TJson RouteBody(const TSuiteRequest& request) {
  bool not_an_object = false;
  TJson body = ParseBodyObject(request.body, &not_an_object);
  if (not_an_object) {
    std::cerr << "zevaro-fit: " << request.method << " " << request.path
              << ": the body is not a JSON object; taken as an empty one" << std::endl;
  }
  return body;
}

}  // namespace

void AnswerSuiteRoute(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  for (const auto& route : kRoutes) {
    if (route.method != request.method || route.path != request.path) continue;
    if (route.on_request != nullptr) {
      route.on_request(manager, request, reply);
    } else if (route.on_request_body != nullptr) {
      route.on_request_body(manager, request, RouteBody(request), reply);
    } else {
      route.on_body(manager, RouteBody(request), reply);
    }
    return;
  }
  SetJsonReply(reply, 404, ErrorEnvelope("Requested action is not available."));
}

std::optional<std::size_t> SuiteRouteBodyLimit(std::string_view method, std::string_view path) {
  for (const auto& route : kRoutes) {
    if (route.method == method && route.path == path) return route.body_limit;
  }
  return std::nullopt;
}
