// The SMS providers other than MSpace behind "/api/zevaro/messaging/send": Africa's Talking, Twilio, Vonage
// and ClickSend. They write no SMS log.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"
#include "suite/services/messaging/messaging_reply.h"

class TZevaroManager;

// config is the stored "smsProviderConfig" (null or not an object: not saved yet).
TMessagingReply SendThroughSmsProvider(TZevaroManager& manager, const std::string& provider, const TJson* config,
                                       const std::string& recipient, const std::string& message);
