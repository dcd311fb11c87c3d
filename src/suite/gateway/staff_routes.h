// The staff access routes under "/api/zevaro/rbac/": configuration, sign-in, sign-out, the interface's audit
// events, and saving users and roles.
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

// Sign-in and the save check PINs without holding the manager's Lock and write their result only if the
// accounts they checked are unchanged by then; they start over at most this many times.
inline constexpr int kCommitRounds = 3;
inline constexpr const char* kStaffChangedMeanwhile =
    "The staff accounts were changed at the same time. Please try again.";

// GET "/api/zevaro/rbac/config"; the token comes from the query ("_zvr_tok", else "token").
void HandleStaffConfig(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
void HandleStaffLogin(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleStaffLogout(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleStaffAudit(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
// Turning staff access on for the first time is accepted from this PC only: until then anyone on the
// club's network could otherwise lock the desk out with an administrator PIN of their own.
void HandleStaffSave(TZevaroManager& manager, const TSuiteRequest& request, const TJson& body, TSuiteReply& reply);
