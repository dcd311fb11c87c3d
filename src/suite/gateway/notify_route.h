// POST "/api/zevaro/notify": the interface's test of the notification channel.
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr const char* kDefaultNotifyBody = "Desktop & mobile notification channel active.";

// Logs the notice and shows it on the desktop when desktop notifications are on or "force" is true.
void HandleNotify(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
