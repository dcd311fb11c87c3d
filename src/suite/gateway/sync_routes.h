// The team sync routes: "/api/zevaro/sync/export" (GET), "/api/zevaro/sync/import" and
// "/api/zevaro/sync/cloud-now" (POST).
#pragma once

#include <cstddef>

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

// An import carries a batch of desk actions; only the first few hundred are replayed, but the body is
// read whole.
inline constexpr std::size_t kSyncImportBodyLimit = std::size_t{4} << 20;

void HandleSyncExport(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
void HandleSyncImport(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleCloudSyncNow(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
