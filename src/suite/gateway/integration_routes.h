// The routes of the integration settings and the suite info document: "/api/zevaro/integrations" (POST)
// and "/api/zevaro/info" (GET).
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr const char* kIntegrationsSaved = "Saved Paystack, MSpace Bulk SMS & Hardware preferences.";

// A body that is not a JSON object arrives as an empty one: nothing changes, the file is written again and
// the save is answered as done.
void HandleIntegrationsSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleInfo(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
