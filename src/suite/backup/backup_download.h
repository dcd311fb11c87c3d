// Handing a saved backup file to the browser, so a copy can be kept elsewhere.
#pragma once

#include <string>

#include "suite/backup/backup_reply.h"

class TZevaroManager;

// file: a bare backup file name from the backup list; a name with a folder part, "..", a NUL or another
// extension than ".zvrbkp" is refused with 422, and only a file directly inside the device folder or the
// second folder is read. source containing "network" looks in the second folder first. 200 with
// {"ok":true,"fileName","sizeBytes","dataBase64"}, 404 when the file is not there.
TBackupReply DownloadBackup(TZevaroManager& manager, const std::string& source, const std::string& file);
