/*
 * Trades the merchant's client id and secret for an access token with one OAuth2
 * client-credentials request. The host is chosen first and returned with the token, so that later
 * order calls go to the same environment that issued it.
 */
#include "suite/services/payments/paypal_token.h"

#include <iostream>
#include <vector>

#include "suite/services/json_data_file.h"
#include "suite/services/json_fields.h"
#include "suite/services/messaging/basic_auth.h"
#include "suite/services/provider_hosts.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

std::string PayPalApiBase(std::string_view mode) {
  return AsciiLower(Trim(mode)) == "sandbox" ? provider_hosts::kPayPalSandbox : provider_hosts::kPayPalLive;
}

TPayPalToken GetPayPalAccessToken(TZevaroManager& manager, const std::string& client_id,
                                  const std::string& client_secret, std::string_view mode) {
  // ok starts false and is set only at the very end, so each early return needs only to fill in
  // the error text.
  TPayPalToken result;
  result.api_base = PayPalApiBase(mode);
  const std::vector<std::string> headers = {BasicAuthorization(client_id, client_secret)};
  std::string response;
  int status = 0;
  // The grant is form-encoded, as OAuth2 requires, not JSON; the credentials travel in the Basic
  // header.
  if (!manager.HttpRequest("POST", result.api_base + "/v1/oauth2/token", "grant_type=client_credentials",
                           "application/x-www-form-urlencoded", "application/json", &headers, response, status)) {
    std::cerr << "[suite] PayPal token request got no response" << std::endl;
    result.error = "Could not connect to PayPal OAuth2 server.";
    return result;
  }
  const TJson reply = TJson::parse(response, nullptr, false);
  if (reply.is_discarded() || !reply.is_object()) {
    std::cerr << "[suite] PayPal token reply unreadable: HTTP " << status << std::endl;
    result.error = "Invalid PayPal token response.";
    return result;
  }
  // A refusal is also a JSON object, just without "access_token", so an empty token is what marks
  // rejected credentials.
  result.token = TextMember(reply, "access_token");
  if (result.token.empty()) {
    std::cerr << "[suite] PayPal refused the client credentials: HTTP " << status << std::endl;
    result.error = "PayPal rejected Merchant Client ID / Secret.";
    return result;
  }
  result.ok = true;
  return result;
}
