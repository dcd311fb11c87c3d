/*
 * Hands the posted body to the settings service and confirms it, or sends the info document.
 */
#include "suite/gateway/integration_routes.h"

#include "suite/gateway/route_io.h"
#include "suite/services/info_document.h"
#include "suite/services/integrations.h"

void HandleIntegrationsSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  // Must run before the answer is built: if it throws, no success reply is set.
  SaveIntegrationSettings(manager, body);
  TJson answer = TJson::object();
  answer["ok"] = true;
  answer["message"] = kIntegrationsSaved;
  SetJsonReply(reply, 200, answer);
}

void HandleInfo(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  SetJsonReply(reply, 200, BuildInfoDocument(manager));
}
