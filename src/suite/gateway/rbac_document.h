// The staff access document kept in "zevaro_rbac.json": the built-in roles and owner account, loading and
// saving, user and role lookups, permission checks and the audit trail.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"

class TZevaroManager;

// The action flags every built-in "actions" object carries, in their stored order: the eight of old, then
// canCorrect (voids and refunds), which a role or user saved before it existed lacks.
inline constexpr const char* kStaffActionFlags[] = {"canCreate",         "canEdit",          "canDelete",
                                                    "canExport",         "canPrint",         "canViewFinancials",
                                                    "canManageSettings", "canManageUsers",   "canCorrect"};
inline constexpr std::size_t kStaffAuditLimit = 100;

// Off, with the five built-in roles and the owner account "usr-admin" created at created_at.
TJson DefaultStaffAccess(const std::string& created_at);
// A copy of the stored document to change; the default document when the file is missing, damaged or not an
// object. Hold the manager's Lock from here to the save.
TJson LoadStaffAccess(TZevaroManager& manager);
// The stored document as it stands, shared and never changed, for readers that change nothing: no lock is
// needed, and a save meanwhile publishes a new document rather than touching this one. Null when there is
// no usable file (staff access is then off).
std::shared_ptr<const TJson> StoredStaffAccess(TZevaroManager& manager);
// StoredStaffAccess, or a new default document when there is none.
std::shared_ptr<const TJson> ReadStaffAccess(TZevaroManager& manager);
// Rewrites the file, readable by this program's user only, under the manager's Lock. Throws when the write
// fails.
void SaveStaffAccess(TZevaroManager& manager, const TJson& document);

bool StaffAccessEnabled(const TJson& document);
// By id, or failing that by username, without regard to ASCII case; the key is trimmed and an empty key finds
// nothing. Ids are searched first so that a username can never shadow another account's id.
const TJson* FindStaffUser(const TJson& document, std::string_view key);
const TJson* FindStaffUserById(const TJson& document, std::string_view id);
const TJson* FindStaffRole(const TJson& document, std::string_view role_id);
bool StaffUserActive(const TJson& user);
// The user's name, or the fallback when it has none.
std::string StaffUserName(const TJson& user, const std::string& fallback);
bool StaffHasPermission(const TJson* document, const TJson* user, std::string_view flag);

// Newest first, at most kStaffAuditLimit entries; an empty actor is written as "System".
void AppendStaffAudit(TJson& document, std::string_view actor, std::string_view event);
