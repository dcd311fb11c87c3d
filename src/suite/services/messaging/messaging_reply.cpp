/*
 * Builds the plain success and failure answers, with "ok" in the body telling the desk which one
 * it got.
 */
#include "suite/services/messaging/messaging_reply.h"

TMessagingReply MessagingError(int status, std::string_view message) {
  TJson body = TJson::object();
  body["ok"] = false;
  body["error"] = message;
  return {status, std::move(body)};
}

TMessagingReply MessagingDone(std::string_view message) {
  TJson body = TJson::object();
  body["ok"] = true;
  body["message"] = message;
  return {200, std::move(body)};
}
