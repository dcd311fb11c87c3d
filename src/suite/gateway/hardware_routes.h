// The hardware routes: "/api/zevaro/hardware/scan" (GET or POST), "/api/zevaro/hardware/print" and
// "/api/zevaro/hardware/cash-drawer" (POST).
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

// Scans the printer queues and the serial devices where USB modems appear; answers and keeps the result.
void HandleHardwareScan(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
// 200 {"ok":true,"message":...} when lp took the job, else 422 {"ok":false,"error":...}.
void HandleHardwarePrint(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleCashDrawer(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
