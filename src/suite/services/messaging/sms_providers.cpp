/*
 * Sends one SMS through Africa's Talking, Twilio, Vonage or ClickSend. SendThroughSmsProvider
 * checks that a configuration exists and picks the provider's function by name. That function
 * reads its settings, answers 422 without any call when a required one is blank, and otherwise
 * builds a request in the provider's own format. PostToProvider then makes the call and chooses
 * between the success and failure texts.
 */
#include "suite/services/messaging/sms_providers.h"

#include "common/text.h"
#include "suite/services/messaging/basic_auth.h"
#include "suite/services/messaging/provider_call.h"
#include "suite/services/messaging/twilio_request.h"
#include "suite/services/provider_hosts.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

// "%d" stands for the HTTP status (provider_call.h).
std::string FailureText(const std::string& name) {
  // The "%d" must stay in the text, because PostToProvider fills it in once the status is known:
  // for Twilio and 401 the desk reads "Could not send via Twilio (code 401)."
  return "Could not send via " + name + " (code %d). Please check your settings.";
}

TMessagingReply AfricasTalking(TZevaroManager& manager, const TJson& config, const std::string& recipient,
                               const std::string& message) {
  const std::string username = ProviderSetting(config, "username");
  const std::string api_key = ProviderSetting(config, "apiKey");
  const std::string sender_id = ProviderSetting(config, "senderId");
  // The sender ID is not required; it is left out of the form when blank.
  if (username.empty() || api_key.empty()) {
    return MessagingError(422, "Save your Africa's Talking Username & Secret Key first.");
  }
  // The provider's test accounts all share the user name "sandbox" and live on a host of their own.
  const char* host = SameTextIgnoringCase(username, "sandbox") ? provider_hosts::kAfricasTalkingSandbox
                                                                : provider_hosts::kAfricasTalking;
  TProviderRequest request;
  request.url = std::string(host) + "/version1/messaging";
  request.content_type = "application/x-www-form-urlencoded";
  request.header_lines = {"apiKey: " + api_key};
  // Each value is encoded on its own, because a bare "&" in the message would start a new field
  // and the "+" of an international number would be read as a blank.
  request.body = "username=" + UrlEncode(username) + "&to=" + UrlEncode(recipient) + "&message=" + UrlEncode(message);
  if (!sender_id.empty()) request.body += "&from=" + UrlEncode(sender_id);
  return PostToProvider(manager, "Africa's Talking", request, "SMS sent via Africa's Talking!",
                        FailureText("Africa's Talking"));
}

TMessagingReply Twilio(TZevaroManager& manager, const TJson& config, const std::string& recipient,
                       const std::string& message) {
  const std::string account_sid = ProviderSetting(config, "accountSid");
  const std::string auth_token = ProviderSetting(config, "authToken");
  const std::string from_number = ProviderSetting(config, "fromNumber");
  // All three are required here, the sending number included, as no substitute is taken for it.
  if (account_sid.empty() || auth_token.empty() || from_number.empty()) {
    return MessagingError(422, "Save your Twilio Account ID, Secret Key & From Number first.");
  }
  const TProviderRequest request = TwilioMessageRequest(account_sid, auth_token, recipient, from_number, message);
  return PostToProvider(manager, "Twilio", request, "SMS sent via Twilio!", FailureText("Twilio"));
}

TMessagingReply Vonage(TZevaroManager& manager, const TJson& config, const std::string& recipient,
                       const std::string& message) {
  const std::string api_key = ProviderSetting(config, "apiKey");
  const std::string api_secret = ProviderSetting(config, "apiSecret");
  std::string sender_id = ProviderSetting(config, "senderId");
  if (api_key.empty() || api_secret.empty()) return MessagingError(422, "Save your Vonage Key & Secret first.");
  // A blank sender falls back to the application's name, so only the key and secret are required.
  if (sender_id.empty()) sender_id = manager.AppName();
  TJson body = TJson::object();
  body["api_key"] = api_key;
  body["api_secret"] = api_secret;
  body["from"] = sender_id;
  // Vonage is given the number without its "+" or separators: "+1 555 0100" goes out as
  // "15550100".
  body["to"] = DigitsOnly(recipient);
  body["text"] = message;
  TProviderRequest request;
  request.url = std::string(provider_hosts::kVonage) + "/sms/json";
  request.content_type = "application/json";
  // The key and secret travel inside this JSON body, so unlike the other providers no header line
  // is set.
  request.body = ProviderJson(body);
  return PostToProvider(manager, "Vonage", request, "SMS sent via Vonage!", FailureText("Vonage"));
}

TMessagingReply ClickSend(TZevaroManager& manager, const TJson& config, const std::string& recipient,
                          const std::string& message) {
  const std::string username = ProviderSetting(config, "username");
  const std::string api_key = ProviderSetting(config, "apiKey");
  if (username.empty() || api_key.empty()) {
    return MessagingError(422, "Save your ClickSend Username & Secret Key first.");
  }
  // The recipient is passed on as it was entered, apart from the trimming done by SendMessage.
  TJson one = TJson::object();
  one["source"] = "zevaro";
  one["body"] = message;
  one["to"] = recipient;
  TJson body = TJson::object();
  // The API takes a list of messages, so the single one is wrapped in an array; one is moved from
  // and must not be used afterwards.
  body["messages"] = TJson::array({std::move(one)});
  TProviderRequest request;
  request.url = std::string(provider_hosts::kClickSend) + "/v3/sms/send";
  request.content_type = "application/json";
  // The user name and key go into the Authorization header, so the body holds only the message.
  request.header_lines = {BasicAuthorization(username, api_key)};
  request.body = ProviderJson(body);
  return PostToProvider(manager, "ClickSend", request, "SMS sent via ClickSend!", FailureText("ClickSend"));
}

}  // namespace

TMessagingReply SendThroughSmsProvider(TZevaroManager& manager, const std::string& provider, const TJson* config,
                                       const std::string& recipient, const std::string& message) {
  // The functions above take the configuration by reference, so null has to be stopped here. This
  // check comes before the name is looked at: an unknown provider with nothing saved gets the
  // credentials message, not "Unsupported SMS provider."
  if (config == nullptr || !config->is_object()) {
    return MessagingError(422, "Save your SMS provider credentials first.");
  }
  // The comparisons are exact and expect lower case; SendMessage has already lower-cased and
  // trimmed the name, and any other caller must do the same.
  if (provider == "africastalking") return AfricasTalking(manager, *config, recipient, message);
  if (provider == "twilio") return Twilio(manager, *config, recipient, message);
  if (provider == "vonage") return Vonage(manager, *config, recipient, message);
  if (provider == "clicksend") return ClickSend(manager, *config, recipient, message);
  return MessagingError(422, "Unsupported SMS provider.");
}
