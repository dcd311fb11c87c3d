// The remote vault routes of the backup screen: "/api/zevaro/backup/cloud/status", "/restore" and "/delete"
// (POST).
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

void HandleCloudBackupStatus(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleCloudBackupRestore(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleCloudBackupDelete(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
