#include "suite/gateway/access_rules.h"

#include "common/text.h"

namespace {

using enum TAccessNeed;

// Keep in step with the club route table and the suite route table: a route missing here is refused to
// everyone while staff access is on.
constexpr TAccessRule kRules[] = {
    // Club routes.
    {"GET", "/api/state", false, AnySession},
    {"POST", "/api/checkin", false, Write},
    {"POST", "/api/member", false, Write},
    {"POST", "/api/renew", false, MemberAction},
    {"POST", "/api/trainer", false, Write},
    {"POST", "/api/pt-session", false, Write},
    {"POST", "/api/plan", false, Write},
    {"POST", "/api/supplement-sale", false, Write},
    {"POST", "/api/settings", false, Settings},
    {"POST", "/api/preset", false, Settings},
    {"GET", "/api/receipt/", true, AnySession},
    {"GET", "/api/receipt", false, AnySession},
    {"GET", "/api/report-preview", false, ReportPreview},
    {"GET", "/api/export/csv", false, ReportExport},
    {"GET", "/api/export/excel", false, ReportExport},
    {"GET", "/api/export/xlsx", false, ReportExport},
    {"GET", "/api/members", false, AnySession},
    {"GET", "/api/checkin-candidates", false, AnySession},
    {"GET", "/api/desk", false, AnySession},
    {"GET", "/api/member-profile", false, AnySession},
    {"POST", "/api/member-update", false, Edit},
    // A photo is taken at registration as well, by whoever registers.
    {"POST", "/api/member-photo", false, Write},
    {"GET", "/api/member-photo", false, AnySession},
    {"GET", "/api/phone-owners", false, AnySession},
    {"GET", "/api/audit", false, Financials},
    {"POST", "/api/payment-correction", false, Correct},
    {"POST", "/api/pt-session-cancel", false, PTCancel},
    {"POST", "/api/till-sale", false, Write},
    {"GET", "/api/till-receipt/", true, AnySession},
    {"GET", "/api/cash-up", false, Financials},
    {"GET", "/api/cash-up/export", false, FinancialExport},

    // Staff access.
    {"GET", "/api/zevaro/rbac/config", false, Public},
    {"POST", "/api/zevaro/rbac/login", false, Public},
    {"POST", "/api/zevaro/rbac/logout", false, Public},
    // Checks its caller itself: it is how staff access is first turned on.
    {"POST", "/api/zevaro/rbac/save", false, Public},
    {"POST", "/api/zevaro/rbac/audit", false, AnySession},

    // Discovery by other desks, error reports and the program's own state.
    {"GET", "/api/zevaro/sync/ping", false, Public},
    {"POST", "/api/zevaro/error-report", false, Public},
    {"GET", "/api/zevaro/info", false, AnySession},
    {"GET", "/api/zevaro/status", false, AnySession},
    {"POST", "/api/zevaro/check-update", false, AnySession},
    {"POST", "/api/zevaro/restart-update", false, Administrator},
    {"POST", "/api/zevaro/open-url", false, AnySession},
    {"POST", "/api/zevaro/notify", false, AnySession},
    {"POST", "/api/zevaro/support-ticket", false, Write},
    {"POST", "/api/zevaro/provider-request", false, Write},
    {"POST", "/api/zevaro/integrations", false, Settings},

    // Business profile and customers.
    {"GET", "/api/zevaro/business-profile", false, AnySession},
    {"POST", "/api/zevaro/business-profile", false, Settings},
    {"GET", "/api/zevaro/customers", false, AnySession},
    {"POST", "/api/zevaro/customers", false, CustomerSave},
    {"DELETE", "/api/zevaro/customers", false, Delete},

    // Hardware and messaging.
    {"GET", "/api/zevaro/hardware/scan", false, AnySession},
    {"POST", "/api/zevaro/hardware/scan", false, AnySession},
    {"POST", "/api/zevaro/hardware/print", false, Write},
    {"POST", "/api/zevaro/hardware/cash-drawer", false, Write},
    {"POST", "/api/zevaro/sms/send", false, Write},
    {"POST", "/api/zevaro/messaging/send", false, Write},
    // Renewal reminders: anyone may see who is due; the settings and a round of sends are the owner's call.
    {"GET", "/api/zevaro/reminders", false, AnySession},
    {"GET", "/api/zevaro/reminders/preview", false, AnySession},
    {"POST", "/api/zevaro/reminders/settings", false, Settings},
    {"POST", "/api/zevaro/reminders/send-now", false, Settings},

    // Merchant payments.
    {"GET", "/api/zevaro/customer-paystack/verify", false, AnySession},
    {"GET", "/api/zevaro/customer-paypal/verify", false, AnySession},
    {"POST", "/api/zevaro/customer-paystack/charge", false, Write},
    {"POST", "/api/zevaro/customer-paypal/create", false, Write},

    // Team sync.
    {"GET", "/api/zevaro/sync/export", false, DataDownload},
    {"POST", "/api/zevaro/sync/import", false, Write},
    {"POST", "/api/zevaro/sync/cloud-now", false, Write},

    // Backups.
    {"GET", "/api/zevaro/backup/status", false, AnySession},
    {"GET", "/api/zevaro/backup/download", false, DataDownload},
    {"POST", "/api/zevaro/backup/config", false, Settings},
    {"POST", "/api/zevaro/backup/run-now", false, Settings},
    {"POST", "/api/zevaro/backup/restore", false, Settings},
    {"POST", "/api/zevaro/backup/pick-folder", false, Write},
    {"POST", "/api/zevaro/backup/cloud/status", false, AnySession},
    // A vault copy replaces the club's records and staff accounts as a local restore does, so it needs the
    // same permission: Write alone would let a desk role bring back an older staff document.
    {"POST", "/api/zevaro/backup/cloud/restore", false, Settings},
    {"POST", "/api/zevaro/backup/cloud/delete", false, Write},
};

bool Matches(const TAccessRule& rule, std::string_view method, std::string_view path) {
  if (method != rule.method) return false;
  return rule.path_is_prefix ? StartsWith(path, rule.path) : path == rule.path;
}

}  // namespace

const TAccessRule* FindAccessRule(std::string_view method, std::string_view path) {
  for (const TAccessRule& rule : kRules) {
    if (Matches(rule, method, path)) return &rule;
  }
  return nullptr;
}

std::span<const TAccessRule> AccessRules() { return kRules; }
