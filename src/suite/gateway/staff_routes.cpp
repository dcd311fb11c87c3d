/*
 * Handles signing in and out, the configuration view and audit entries. Changes follow one
 * pattern: take the manager's Lock, load the document, append to its audit trail, save it. Signing
 * in is the exception, because checking a PIN is slow: it checks against a snapshot without the
 * Lock, then takes the Lock and commits only if the account is still the same. Sessions are kept
 * apart from the document, so a sign-in and a sign-out each deal with both.
 */
#include "suite/gateway/staff_routes.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "suite/gateway/pin_check.h"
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
  // "_zvr_tok" wins; "token" is read only when the first is missing or blank.
  if (Trim(token).empty()) token = QueryValue(request.query, "token");
  SetJsonReply(reply, 200, StaffConfigJson(manager, *ReadStaffAccess(manager), token));
}

void HandleStaffLogin(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  std::string key = Trim(JsonText(body, "userId"));
  if (key.empty()) key = Trim(JsonText(body, "username"));
  const std::string pin = Trim(JsonText(body, "pin"));

  // A round ends in a reply unless the account changed during the PIN check; then the next one
  // starts over with a fresh snapshot. After kCommitRounds such rounds the sign-in gives up by
  // throwing.
  for (int round = 0; round < kCommitRounds; ++round) {
    // The PIN is checked against the document as it stands, without the manager's Lock; the result is
    // written only if the account still has the same PIN when the Lock is taken again.
    const std::shared_ptr<const TJson> snapshot = ReadStaffAccess(manager);
    const TJson* user = FindStaffUser(*snapshot, key);
    if (user == nullptr) return SetJsonReply(reply, 404, ErrorEnvelope("User account not found."));
    if (!StaffUserActive(*user)) {
      return SetJsonReply(reply, 403,
                          ErrorEnvelope("This staff account is currently suspended. Contact your administrator."));
    }
    const std::string user_id = JsonText(*user, "id");
    const std::string pin_hash = Trim(JsonText(*user, "pinHash"));
    TPinCheckOutcome outcome = TPinCheckOutcome::Right;  // an account without a PIN signs in without one
    if (!pin_hash.empty()) {
      // Each check that does not end in Locked is settled exactly once below, as Dropped, Wrong or
      // Right. A new way out of the loop must settle it too.
      outcome = CheckStaffPin(manager, user_id, pin, pin_hash);
      if (outcome == TPinCheckOutcome::Locked) return SetJsonReply(reply, 429, ErrorEnvelope(kPinLockedMessage));
    }

    std::lock_guard<std::recursive_mutex> guard(manager.Lock());
    TJson document = LoadStaffAccess(manager);
    const TJson* current = FindStaffUser(document, key);
    // The id is compared as well as the PIN hash, since the typed key might by now find another
    // account. An account suspended or removed meanwhile also fails this, and the next round then
    // answers 403 or 404.
    const bool unchanged = current != nullptr && StaffUserActive(*current) && JsonText(*current, "id") == user_id &&
                           Trim(JsonText(*current, "pinHash")) == pin_hash;
    if (!unchanged) {
      // The result belongs to a PIN that may no longer be valid, so it is counted neither as right
      // nor as wrong.
      if (!pin_hash.empty()) SettlePinCheck(manager, user_id, TPinCheckResult::Dropped);
      continue;
    }
    const std::string actor = StaffUserName(*current, key);
    if (outcome == TPinCheckOutcome::Wrong) {
      AppendStaffAudit(document, actor, "Failed PIN sign-in attempt blocked");
      // A true result means that this failure brought on the lock, which adds a second audit entry
      // after the first; one save writes both.
      if (SettlePinCheck(manager, user_id, TPinCheckResult::Wrong)) {
        AppendStaffAudit(document, actor, kPinLockedAuditEvent);
      }
      SaveStaffAccess(manager, document);
      return SetJsonReply(reply, 401, ErrorEnvelope("Incorrect PIN. Please try again."));
    }
    if (!pin_hash.empty()) SettlePinCheck(manager, user_id, TPinCheckResult::Right);

    const std::string role_id = JsonText(*current, "roleId");
    // Copied out of the document before the audit entry below changes it.
    TJson public_user = PublicStaffUser(*current);
    // Must come before StaffConfigJson, which looks the token up to fill in currentUser and the
    // audit log.
    const std::string token = StartStaffSession(manager, user_id);
    AppendStaffAudit(document, actor, "Signed in (" + (role_id.empty() ? std::string("staff") : role_id) + ")");
    SaveStaffAccess(manager, document);

    TJson answer = TJson::object();
    answer["ok"] = true;
    answer["token"] = token;
    answer["user"] = std::move(public_user);
    answer["config"] = StaffConfigJson(manager, document, token);
    return SetJsonReply(reply, 200, answer);
  }
  throw std::runtime_error(kStaffChangedMeanwhile);
}

void HandleStaffLogout(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  const std::string token = Trim(JsonText(body, "token"));
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  TJson document = LoadStaffAccess(manager);
  // The user is looked up before the session ends, because afterwards the token no longer leads to
  // a name. A token without a session adds no audit entry but still gets an ok reply, so signing
  // out twice does no harm.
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
  // A blank event is not recorded, yet the reply is the same ok.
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
