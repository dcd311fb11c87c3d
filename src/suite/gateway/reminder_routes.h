// The renewal reminder routes: "/api/zevaro/reminders" (GET: the settings and the log of attempts),
// "/api/zevaro/reminders/preview" (GET: who is due today and what each would get),
// "/api/zevaro/reminders/settings" and "/api/zevaro/reminders/send-now" (POST).
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

void HandleReminders(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
void HandleReminderPreview(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
void HandleReminderSettingsSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
void HandleReminderSendNow(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
