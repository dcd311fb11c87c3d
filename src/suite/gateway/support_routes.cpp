/*
 * Passes support, provider and browser requests to their services and wraps the results as JSON
 * replies. Ticket and error-report outcomes travel in the body under status 200, while a missing
 * provider name or a refused address gives 422.
 */
#include "suite/gateway/support_routes.h"

#include "suite/gateway/route_io.h"
#include "suite/services/support/error_report.h"
#include "suite/services/support/open_url.h"
#include "suite/services/support/provider_request.h"
#include "suite/services/support/support_tickets.h"

void HandleSupportTicket(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  SetJsonReply(reply, 200, SubmitTicket(manager, body));
}

void HandleProviderRequest(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  // A provider request is turned into a ticket body first and then submitted exactly as a support
  // ticket is.
  const auto ticket = ProviderRequestTicket(manager, body);
  if (!ticket) {
    SetJsonReply(reply, 422, ErrorEnvelope(kProviderNameMissing));
    return;
  }
  SetJsonReply(reply, 200, SubmitTicket(manager, *ticket));
}

void HandleErrorReport(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  SetJsonReply(reply, 200, SendErrorReport(manager, body));
}

void HandleOpenUrl(TZevaroManager&, const TJson& body, TSuiteReply& reply) {
  TJson answer = TJson::object();
  if (OpenUrl(JsonText(body, "url"))) {
    answer["ok"] = true;
    answer["opened"] = true;
    SetJsonReply(reply, 200, answer);
    return;
  }
  // Built by hand because the refusal carries "opened" besides the usual "ok" and "error".
  answer["ok"] = false;
  answer["opened"] = false;
  answer["error"] = kBrowserUrlRefused;
  SetJsonReply(reply, 422, answer);
}
