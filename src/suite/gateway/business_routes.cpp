/*
 * Answers with the business profile inside an "ok" envelope. After a save, the reply carries the
 * profile SaveBusinessProfile returned, not the posted body, so the caller can refresh its copy
 * from it.
 */
#include "suite/gateway/business_routes.h"

#include "suite/gateway/route_io.h"
#include "suite/services/business_profile.h"

void HandleBusinessProfile(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  TJson answer = TJson::object();
  answer["ok"] = true;
  answer["profile"] = LoadBusinessProfile(manager);
  SetJsonReply(reply, 200, answer);
}

void HandleBusinessProfileSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  TJson answer = TJson::object();
  answer["ok"] = true;
  answer["profile"] = SaveBusinessProfile(manager, body);
  answer["message"] = kBusinessProfileSaved;
  SetJsonReply(reply, 200, answer);
}
