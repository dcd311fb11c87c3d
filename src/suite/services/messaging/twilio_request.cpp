/*
 * Builds the form-encoded Messages call for a Twilio account; the caller sends it through
 * PostToProvider.
 */
#include "suite/services/messaging/twilio_request.h"

#include "suite/services/messaging/basic_auth.h"
#include "suite/services/provider_hosts.h"
#include "suite/services/suite_text.h"

TProviderRequest TwilioMessageRequest(const std::string& account_sid, const std::string& auth_token,
                                      const std::string& to, const std::string& from, const std::string& message) {
  TProviderRequest request;
  request.url = std::string(provider_hosts::kTwilio) + "/2010-04-01/Accounts/" + account_sid + "/Messages.json";
  request.content_type = "application/x-www-form-urlencoded";
  request.header_lines = {BasicAuthorization(account_sid, auth_token)};
  // Each value is encoded because in a form a bare "+" reads as a space and "&" starts the next
  // field.
  request.body = "To=" + UrlEncode(to) + "&From=" + UrlEncode(from) + "&Body=" + UrlEncode(message);
  return request;
}
