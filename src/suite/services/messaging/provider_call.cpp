/*
 * Carries the steps shared by the providers: reading a setting, writing the JSON body, and making
 * the POST whose status alone decides between the success and the failure reply.
 */
#include "suite/services/messaging/provider_call.h"

#include <iostream>

#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

std::string ProviderSetting(const TJson& config, std::string_view key) { return Trim(TextMember(config, key)); }

// With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
// default handler would throw and abort the send.
std::string ProviderJson(const TJson& body) { return body.dump(-1, ' ', false, TJson::error_handler_t::replace); }

std::string WithCode(std::string_view text, int code) {
  // "(code %d)" with 401 becomes "(code 401)"; the 2 added to mark below skips the "%d" itself. A
  // text without the mark is returned unchanged.
  const std::size_t mark = text.find("%d");
  if (mark == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, mark)) + std::to_string(code) + std::string(text.substr(mark + 2));
}

TMessagingReply PostToProvider(TZevaroManager& manager, std::string_view provider, const TProviderRequest& request,
                               std::string_view success, std::string_view failure) {
  std::string response;
  int status = 0;
  const bool answered = manager.HttpRequest("POST", request.url, request.body, request.content_type,
                                            "application/json", &request.header_lines, response, status);
  // The answer's body is not looked at, so an error reported inside a 200 still counts as done.
  if (answered && status >= 200 && status < 400) return MessagingDone(success);
  // Only the provider and the status: the answer may echo the request's keys back.
  std::cerr << "[suite] " << provider << " send failed: "
            << (answered ? "HTTP " + std::to_string(status) : std::string("no response")) << std::endl;
  return MessagingError(502, WithCode(failure, answered ? status : 0));
}
