/*
 * Decides whether a request may reach its route, in a fixed order: path and method, whether staff
 * access is on, public rules, the session, then the permissions the rule needs. Throughout, true
 * means refused with the reply already written, and false means go on. Most rules are settled by
 * permission flags alone, but a few routes do several things, so the body or query is examined to
 * find which one is asked for. Such an examination must not ask for less than the route will do.
 */
#include "suite/gateway/staff_access_gate.h"

#include <memory>
#include <string_view>

#include "suite/gateway/access_rules.h"
#include "suite/gateway/customer_action_access.h"
#include "suite/gateway/member_action_access.h"
#include "suite/gateway/rbac_document.h"
#include "suite/gateway/refund_access.h"
#include "suite/gateway/report_access.h"
#include "suite/gateway/route_io.h"
#include "suite/gateway/staff_sessions.h"
#include "suite/services/session_token_member.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kSignInRequired = "Please sign in with your staff account to perform this action.";
constexpr const char* kExportDenied = "Your account does not have permission to export or download data.";
constexpr const char* kReadOnlyDenied = "Your account has read-only access and cannot create or modify records.";
constexpr const char* kRestricted = "This action is restricted by your administrator.";
constexpr const char* kThisPcOnly = "This action is only available on the front-desk PC.";

// Returns true whatever the message, so that callers can write the refusal and report it in one
// return statement. The flag key lets a client tell a missing sign-in from a missing permission.
bool Refuse(TSuiteReply& reply, int status, const char* flag_key, const char* message) {
  SetJsonReply(reply, status, FlaggedErrorEnvelope(flag_key, message));
  return true;
}

bool Deny(TSuiteReply& reply, const char* message) { return Refuse(reply, 403, "rbacDenied", message); }

std::string RequestToken(const TSuiteRequest& request) {
  std::string token = Trim(QueryValue(request.query, "_zvr_tok"));
  // The query comes first, and the body is parsed only when the query has no token. A body that is
  // not a JSON object gives an empty token.
  if (token.empty() && !Trim(request.body).empty()) {
    token = Trim(JsonText(ParseBodyObject(request.body), kSessionTokenMember));
  }
  return token;
}

// The refusal for a signed-in user, or false when the rule lets the request through.
bool CheckSignedIn(const TAccessRule& rule, const TJson& document, const TJson& user, const TSuiteRequest& request,
                   TSuiteReply& reply) {
  const auto has = [&](const char* flag) { return StaffHasPermission(&document, &user, flag); };
  switch (rule.need) {
    case TAccessNeed::Public:
    case TAccessNeed::AnySession:
      return false;
    case TAccessNeed::Write:
      // Either permission is enough here because the rule does not tell a new record from a
      // changed one.
      return has("canCreate") || has("canEdit") ? false : Deny(reply, kReadOnlyDenied);
    case TAccessNeed::Edit:
      return has("canEdit") ? false : Deny(reply, kRestricted);
    case TAccessNeed::Financials:
      return has("canViewFinancials") ? false : Deny(reply, kRestricted);
    case TAccessNeed::MemberAction:
      // One route serves several member actions: freezing or unfreezing needs canEdit, so a user
      // with canCreate alone is refused that but may do the others.
      if (AsksToFreezeOrUnfreeze(request.body)) return has("canEdit") ? false : Deny(reply, kRestricted);
      return has("canCreate") || has("canEdit") ? false : Deny(reply, kReadOnlyDenied);
    case TAccessNeed::Settings:
      return has("canManageSettings") ? false : Deny(reply, kRestricted);
    case TAccessNeed::Delete:
      return has("canDelete") ? false : Deny(reply, kRestricted);
    case TAccessNeed::CustomerSave:
      // A save can also carry a deletion, which canCreate and canEdit do not cover.
      if (AsksToDeleteCustomer(ParseBodyObject(request.body))) {
        return has("canDelete") ? false : Deny(reply, kRestricted);
      }
      return has("canCreate") || has("canEdit") ? false : Deny(reply, kReadOnlyDenied);
    case TAccessNeed::DataDownload:
      return has("canExport") || has("canManageSettings") ? false : Deny(reply, kExportDenied);
    case TAccessNeed::ReportPreview:
      if (MayBeFinancialReport(request.query, TReportUse::Preview) && !has("canViewFinancials")) {
        return Deny(reply, kRestricted);
      }
      return false;
    case TAccessNeed::ReportExport:
      // Exporting is checked first, so a user who lacks both permissions is told about the export.
      if (!has("canExport")) return Deny(reply, kExportDenied);
      if (MayBeFinancialReport(request.query, TReportUse::Export) && !has("canViewFinancials")) {
        return Deny(reply, kRestricted);
      }
      return false;
    case TAccessNeed::Administrator:
      return has("canManageUsers") ? false : Deny(reply, kRestricted);
    case TAccessNeed::Correct:
      return has("canCorrect") ? false : Deny(reply, kRestricted);
    case TAccessNeed::PTCancel:
      if (!has("canEdit")) return Deny(reply, kRestricted);
      // With canEdit but not canCorrect, a body with "refund": "no" passes, while "refund": 50 or
      // a list is refused.
      return !AsksForRefund(request.body) || has("canCorrect") ? false : Deny(reply, kRestricted);
    case TAccessNeed::FinancialExport:
      if (!has("canExport")) return Deny(reply, kExportDenied);
      return has("canViewFinancials") ? false : Deny(reply, kRestricted);
  }
  // Reached only by a need that no case above handles, so a new TAccessNeed value is refused until
  // it gets a case.
  return Deny(reply, kRestricted);
}

}  // namespace

bool StaffAccessGate(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  const std::string_view path = request.path;
  if (!StartsWith(path, "/api/")) return false;
  // Normalised before the lookup, so that " post" finds the same rule as "POST".
  const std::string method = AsciiUpper(Trim(request.method));
  if (method == "OPTIONS") return false;
  const TAccessRule* rule = FindAccessRule(method, path);

  // The stored document is shared and never changed, so it is read without the manager's Lock: a save or a
  // sign-in busy hashing a PIN does not hold up every other request. No stored document is the default one,
  // in which staff access is off.
  const std::shared_ptr<const TJson> stored = StoredStaffAccess(manager);
  if (!stored || !StaffAccessEnabled(*stored)) {
    // With nobody to sign in, only the person at the desk may stop the program.
    const bool administrator_only = rule != nullptr && rule->need == TAccessNeed::Administrator;
    // While access is off, a path without a rule passes too; it is refused only once access is on.
    return administrator_only && !FromThisPc(request) ? Deny(reply, kThisPcOnly) : false;
  }
  // Comes before the session lookup, so public routes work without a token; acting_staff is not
  // set for them even when a token is sent.
  if (rule != nullptr && rule->need == TAccessNeed::Public) return false;

  // stored is held to the end of the call, so the document stays valid here even if a save puts a
  // new one in place meanwhile.
  const TJson& document = *stored;
  const TJson* user = SessionStaffUser(manager, document, RequestToken(request));
  if (user == nullptr) return Refuse(reply, 401, "rbacRequired", kSignInRequired);
  // No route answers it; only a signed-in user learns even that.
  if (rule == nullptr) return Deny(reply, kRestricted);
  if (CheckSignedIn(*rule, document, *user, request, reply)) return true;
  // Set only after the permissions have passed, so a refused request names nobody.
  reply.acting_staff = StaffUserName(*user, JsonText(*user, "username"));
  return false;
}
