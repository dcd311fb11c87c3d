// GET and POST "/api/zevaro/business-profile": the business's name, tax PIN, contact and receipt details.
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

void HandleBusinessProfile(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
void HandleBusinessProfileSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
