// The backup routes: "/api/zevaro/backup/status" (GET), "/config", "/run-now", "/restore", "/pick-folder"
// (POST) and "/download" (GET, query "file" and "source").
#pragma once

#include <cstddef>

#include "suite/backup/backup_restore.h"
#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

// A restore may bring a whole backup file in Base64: four characters for every three bytes of the largest
// file a restore reads (backup_restore.h), and a few short fields besides.
inline constexpr std::size_t kBackupRestoreBodyLimit =
    TBackupSizeLimits{}.backup_file_bytes / 3 * 4 + (std::size_t{64} << 10);

void HandleBackupStatus(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
void HandleBackupDownload(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
void HandleBackupConfigSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleBackupRunNow(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleBackupRestore(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleBackupPickFolder(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
