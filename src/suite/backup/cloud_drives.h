// The folders of cloud-drive programs found on this PC (Google Drive, OneDrive, Dropbox, iCloud Drive,
// Nextcloud, pCloud), offered on the backup screen as the second backup folder.
#pragma once

#include "suite/services/json_data_file.h"

class TZevaroManager;

// One {"name","path","root"} per candidate folder that exists, in the candidates' order and each folder
// once, under the first name that found it. "path" is root + "/Zevaro Backups/" + the application slug: a
// suggestion, created by the first backup written there.
TJson DetectCloudDrives(const TZevaroManager& manager);
