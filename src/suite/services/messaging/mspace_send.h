// MSpace bulk SMS (v2), the SMS service both send routes use by default. Every send writes one SMS log entry.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"
#include "suite/services/messaging/messaging_reply.h"

class TZevaroManager;

inline constexpr const char* kMspaceLogChannel = "MSpace Bulk SMS v2";

// Sends the message to the recipient text (one or more numbers separated by commas) with the account of the
// stored settings; "mspaceApiKey", "mspaceUsername", "mspaceSenderId" and "mspaceMethod" in the request
// replace the stored ones, so that settings can be tried before they are saved.
TMessagingReply SendMspace(TZevaroManager& manager, const TJson& request, const TJson& settings,
                           const std::string& recipients, const std::string& message);
