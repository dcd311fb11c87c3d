// What each API route asks of the signed-in staff member while staff access is on: one row per method and
// path the program answers (club routes and "/api/zevaro/" routes alike). A request no row names is answered
// by no route, and while staff access is on only a signed-in user learns that (the gate refuses it).
#pragma once

#include <span>
#include <string_view>

enum class TAccessNeed {
  Public,         // no session even while staff access is on: sign-in, its screen, discovery, error reports
  AnySession,     // any signed-in user, whatever the role's flags
  Write,          // canCreate or canEdit
  Edit,           // canEdit: corrections of records already made
  Financials,     // canViewFinancials
  MemberAction,   // canCreate or canEdit to renew; canEdit to freeze or unfreeze
  Settings,       // canManageSettings
  Delete,         // canDelete
  DataDownload,   // canExport or canManageSettings: backup files and the team-sync export
  ReportPreview,  // any signed-in user; canViewFinancials for a financial report
  ReportExport,   // canExport; canViewFinancials as well for a financial report
  Administrator,  // canManageUsers (the administrator role has it); from this PC only while staff access is off
  Correct,        // canCorrect: voids and refunds
  PTCancel,       // canEdit; canCorrect as well when the body asks for a refund
  FinancialExport,  // canExport and canViewFinancials: a download of the club's money
  CustomerSave,   // canCreate or canEdit to save a customer; canDelete when the body asks to delete one
};

struct TAccessRule {
  std::string_view method;  // upper case
  std::string_view path;
  bool path_is_prefix;
  TAccessNeed need;
};

// The row for this request; nullptr when no route answers it. The method is compared as given, so pass it
// trimmed and upper-cased.
const TAccessRule* FindAccessRule(std::string_view method, std::string_view path);
std::span<const TAccessRule> AccessRules();
