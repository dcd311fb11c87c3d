#include "suite/gateway/staff_routes.h"

#include <mutex>

#include "suite/gateway/pin_hash.h"
#include "suite/gateway/pin_lockout.h"
#include "suite/gateway/rbac_document.h"
#include "suite/gateway/route_io.h"
#include "suite/gateway/staff_config.h"
#include "suite/gateway/staff_sessions.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

TJson OkReply() {
  TJson body = TJson::object();
  body["ok"] = true;
  return body;
}

}  // namespace

void HandleStaffConfig(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  std::string token = QueryValue(request.query, "_zvr_tok");
  if (Trim(token).empty()) token = QueryValue(request.query, "token");
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  SetJsonReply(reply, 200, StaffConfigJson(manager, LoadStaffAccess(manager), token));
}

void HandleStaffLogin(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  std::string key = Trim(JsonText(body, "userId"));
  if (key.empty()) key = Trim(JsonText(body, "username"));
  const std::string pin = Trim(JsonText(body, "pin"));

  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  TJson document = LoadStaffAccess(manager);
  const TJson* user = FindStaffUser(document, key);
  if (user == nullptr) return SetJsonReply(reply, 404, ErrorEnvelope("User account not found."));
  if (!StaffUserActive(*user)) {
    return SetJsonReply(reply, 403,
                        ErrorEnvelope("This staff account is currently suspended. Contact your administrator."));
  }
  const std::string user_id = JsonText(*user, "id");
  const std::string actor = StaffUserName(*user, key);
  const auto now = TLockoutClock::now();
  if (PinLockedOut(manager.PinFailures, user_id, now)) return SetJsonReply(reply, 429, ErrorEnvelope(kPinLockedMessage));

  const std::string pin_hash = Trim(JsonText(*user, "pinHash"));
  if (!pin_hash.empty()) {
    if (!StaffPinMatches(manager, user_id, pin, pin_hash)) {
      AppendStaffAudit(document, actor, "Failed PIN sign-in attempt blocked");
      if (RecordWrongPin(manager.PinFailures, user_id, now)) AppendStaffAudit(document, actor, kPinLockedAuditEvent);
      SaveStaffAccess(manager, document);
      return SetJsonReply(reply, 401, ErrorEnvelope("Incorrect PIN. Please try again."));
    }
    RecordRightPin(manager.PinFailures, user_id);
  }

  const std::string role_id = JsonText(*user, "roleId");
  TJson public_user = PublicStaffUser(*user);
  const std::string token = StartStaffSession(manager, user_id);
  AppendStaffAudit(document, actor, "Signed in (" + (role_id.empty() ? std::string("staff") : role_id) + ")");
  SaveStaffAccess(manager, document);

  TJson answer = TJson::object();
  answer["ok"] = true;
  answer["token"] = token;
  answer["user"] = std::move(public_user);
  answer["config"] = StaffConfigJson(manager, document, token);
  SetJsonReply(reply, 200, answer);
}

void HandleStaffLogout(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  const std::string token = Trim(JsonText(body, "token"));
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  TJson document = LoadStaffAccess(manager);
  if (const TJson* user = SessionStaffUser(manager, document, token)) {
    const std::string actor = StaffUserName(*user, "Staff");
    AppendStaffAudit(document, actor, "Signed out / locked workstation");
    SaveStaffAccess(manager, document);
  }
  EndStaffSession(manager, token);
  SetJsonReply(reply, 200, OkReply());
}

void HandleStaffAudit(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  const std::string event = Trim(JsonText(body, "event"));
  if (!event.empty()) {
    std::lock_guard<std::recursive_mutex> guard(manager.Lock());
    TJson document = LoadStaffAccess(manager);
    std::string actor = Trim(JsonText(body, "actor"));
    if (actor.empty()) {
      const TJson* user = SessionStaffUser(manager, document, JsonText(body, "token"));
      actor = user != nullptr ? StaffUserName(*user, "Staff") : "System";
    }
    AppendStaffAudit(document, actor, event);
    SaveStaffAccess(manager, document);
  }
  SetJsonReply(reply, 200, OkReply());
}
