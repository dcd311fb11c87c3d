// What a backup operation answers its route with: the HTTP status and the JSON object to send.
#pragma once

#include "suite/services/json_data_file.h"

struct TBackupReply {
  int status = 200;
  TJson body;
};

// {"ok":false,"error":message} with the status.
inline TBackupReply BackupRefusal(int status, const std::string& message) {
  TJson body = TJson::object();
  body["ok"] = false;
  body["error"] = message;
  return {status, std::move(body)};
}
