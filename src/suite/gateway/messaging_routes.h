// The message send routes: "/api/zevaro/sms/send" (MSpace or the GSM modem) and "/api/zevaro/messaging/send"
// (every channel and provider), both POST with a JSON body.
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

void HandleSmsSend(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleMessagingSend(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
