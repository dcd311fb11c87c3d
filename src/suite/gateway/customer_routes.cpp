/*
 * Lists, saves and removes customers, sending a customer list back with each success. A POST that
 * asks for a deletion is handed to the DELETE handler, so both ways of deleting find the id by the
 * same rules.
 */
#include "suite/gateway/customer_routes.h"

#include <string>

#include "common/text.h"
#include "suite/gateway/customer_action_access.h"
#include "suite/gateway/route_io.h"
#include "suite/services/customers.h"

namespace {

void AnswerList(TSuiteReply& reply, const TJson& customers) {
  TJson answer = TJson::object();
  answer["ok"] = true;
  answer["customers"] = customers;
  SetJsonReply(reply, 200, answer);
}

}  // namespace

void HandleCustomerList(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  AnswerList(reply, FindCustomers(LoadCustomers(manager), DecodedQueryValue(request, "q")));
}

void HandleCustomerDelete(TZevaroManager& manager, const TSuiteRequest& request, const TJson& body,
                          TSuiteReply& reply) {
  // The query's id wins over the body's. It is trimmed before the test, so an id of spaces counts
  // as blank and the body is tried.
  std::string id = Trim(DecodedQueryValue(request, "id"));
  if (id.empty()) id = Trim(JsonText(body, "id"));
  AnswerList(reply, RemoveCustomer(manager, id));
}

void HandleCustomerPost(TZevaroManager& manager, const TSuiteRequest& request, const TJson& body,
                        TSuiteReply& reply) {
  // Has to come before the save, or a request to delete would reach SaveCustomer.
  if (AsksToDeleteCustomer(body)) {
    HandleCustomerDelete(manager, request, body, reply);
    return;
  }
  const auto saved = SaveCustomer(manager, body);
  // An empty result means nothing was saved; the 422 carries the missing-name message and no list.
  if (!saved) {
    SetJsonReply(reply, 422, ErrorEnvelope(kCustomerNameMissing));
    return;
  }
  TJson answer = TJson::object();
  answer["ok"] = true;
  answer["customer"] = saved->customer;
  answer["customers"] = saved->customers;
  answer["message"] = kCustomerSaved;
  SetJsonReply(reply, 200, answer);
}
