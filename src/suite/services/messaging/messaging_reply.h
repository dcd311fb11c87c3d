// The answer of a message send (HTTP status and JSON body), and the two plain forms the senders share.
#pragma once

#include <string_view>

#include "suite/services/json_data_file.h"

struct TMessagingReply {
  int status;
  TJson body;
};

// {"ok":false,"error":message} with the status.
TMessagingReply MessagingError(int status, std::string_view message);
// {"ok":true,"message":message}, 200.
TMessagingReply MessagingDone(std::string_view message);
