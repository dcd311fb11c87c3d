/*
 * Passes each send request to the messaging service and copies the status and body it returns, so
 * success or failure is decided there, not here.
 */
#include "suite/gateway/messaging_routes.h"

#include "suite/gateway/route_io.h"
#include "suite/services/messaging/messaging.h"

void HandleSmsSend(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  const TMessagingReply answer = SendSms(manager, body);
  SetJsonReply(reply, answer.status, answer.body);
}

void HandleMessagingSend(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  const TMessagingReply answer = SendMessage(manager, body);
  SetJsonReply(reply, answer.status, answer.body);
}
