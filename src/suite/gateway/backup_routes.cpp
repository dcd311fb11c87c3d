/*
 * Turns backup requests into calls on the backup services and writes the results as JSON replies.
 * Where a service returns a TBackupReply, Answer passes on its status and body. The status and
 * folder-picker services return a bare document, which goes out with 200, so a caller has to read
 * the outcome from the body.
 */
#include "suite/gateway/backup_routes.h"

#include "suite/backup/backup_download.h"
#include "suite/backup/backup_folder_picker.h"
#include "suite/backup/backup_restore_here.h"
#include "suite/backup/backup_run.h"
#include "suite/backup/backup_settings.h"
#include "suite/gateway/route_io.h"

namespace {

void Answer(TSuiteReply& reply, const TBackupReply& answer) { SetJsonReply(reply, answer.status, answer.body); }

}  // namespace

void HandleBackupStatus(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  SetJsonReply(reply, 200, BackupStatus(manager));
}

void HandleBackupDownload(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  Answer(reply, DownloadBackup(manager, DecodedQueryValue(request, "source"), DecodedQueryValue(request, "file")));
}

void HandleBackupConfigSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  Answer(reply, SaveBackupSettings(manager, body));
}

// The body's names differ from the request's fields: "localFolder" fills device_folder and
// "networkFolder" fills second_folder.
void HandleBackupRunNow(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  TBackupRunRequest request;
  request.passphrase = JsonText(body, "passphrase");
  request.device_folder = JsonText(body, "localFolder");
  request.second_folder = JsonText(body, "networkFolder");
  request.cloud_email = JsonText(body, "cloudEmail");
  // Both flags are off unless the body sets them, so a plain run request neither sets include_data
  // nor force_cloud.
  request.include_data = JsonFlag(body, "downloadBase64", false);
  request.force_cloud = JsonFlag(body, "uploadToCloud", false);
  Answer(reply, RunBackup(manager, request));
}

void HandleBackupRestore(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  Answer(reply, RestoreBackupHere(manager, body));
}

void HandleBackupPickFolder(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  SetJsonReply(reply, 200, PickBackupFolder(manager, body));
}
