// The routes that reach the vendor (support tickets, provider requests, error reports) and open web pages
// in the PC's browser.
#pragma once

#include "suite/gateway/dispatcher.h"
#include "suite/services/json_data_file.h"

class TZevaroManager;

// POST "/api/zevaro/support-ticket": 200 with the ticket's answer, refusals included.
void HandleSupportTicket(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
// POST "/api/zevaro/provider-request": the support-ticket answer, or 422 without a provider name.
void HandleProviderRequest(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
// POST "/api/zevaro/error-report": always 200, saying whether the vendor took it.
void HandleErrorReport(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
// POST "/api/zevaro/open-url": 200 {"ok":true,"opened":true}, or 422 with "opened" false.
void HandleOpenUrl(TZevaroManager& manager, const TJson& body, TSuiteReply& reply);
