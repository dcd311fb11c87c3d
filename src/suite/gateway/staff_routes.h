// The staff access routes under "/api/zevaro/rbac/": configuration, sign-in, sign-out, the interface's audit
// events, and saving users and roles.
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

// GET "/api/zevaro/rbac/config"; the token comes from the query ("_zvr_tok", else "token").
void HandleStaffConfig(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
void HandleStaffLogin(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleStaffLogout(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleStaffAudit(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleStaffSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
