/*
 * Picks a WhatsApp provider by name and turns one message into that provider's HTTP call. Each
 * provider function reads its own settings, answers 422 without sending when one is empty, then
 * builds a request and hands it to PostToProvider with the shared success and failure texts. The
 * "direct_wa" choice makes no call and only tells the interface to open WhatsApp.
 */
#include "suite/services/messaging/whatsapp_providers.h"

#include "common/text.h"
#include "suite/services/messaging/provider_call.h"
#include "suite/services/messaging/twilio_request.h"
#include "suite/services/provider_hosts.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kSent = "WhatsApp message sent!";
constexpr const char* kFailed = "Could not send WhatsApp message (code %d). Please check your settings.";
constexpr std::string_view kWhatsAppScheme = "whatsapp:";

TMessagingReply MetaCloud(TZevaroManager& manager, const TJson& config, const std::string& recipient,
                          const std::string& message) {
  const std::string phone_number_id = ProviderSetting(config, "phoneNumberId");
  const std::string access_token = ProviderSetting(config, "accessToken");
  if (phone_number_id.empty() || access_token.empty()) {
    return MessagingError(422, "Save your Meta WhatsApp Phone Number ID & Access Key first.");
  }
  TJson text = TJson::object();
  text["body"] = message;
  TJson body = TJson::object();
  body["messaging_product"] = "whatsapp";
  // Punctuation and the "+" go: "+1 555 010 0000" is sent as "15550100000".
  body["to"] = DigitsOnly(recipient);
  body["type"] = "text";
  body["text"] = std::move(text);
  TProviderRequest request;
  request.url = std::string(provider_hosts::kMetaGraph) + "/v21.0/" + phone_number_id + "/messages";
  request.content_type = "application/json";
  request.header_lines = {"Authorization: Bearer " + access_token};
  request.body = ProviderJson(body);
  return PostToProvider(manager, "Meta WhatsApp", request, kSent, kFailed);
}

// Twilio takes WhatsApp through the same Messages call as SMS; the "whatsapp:" prefix on both
// numbers is what selects the channel.
TMessagingReply TwilioWhatsApp(TZevaroManager& manager, const TJson& config, const std::string& recipient,
                               const std::string& message) {
  const std::string account_sid = ProviderSetting(config, "accountSid");
  const std::string auth_token = ProviderSetting(config, "authToken");
  const std::string from_number = ProviderSetting(config, "fromNumber");
  if (account_sid.empty() || auth_token.empty() || from_number.empty()) {
    return MessagingError(422, "Save Twilio WhatsApp credentials first.");
  }
  // The number as typed, digits only: no country code is added here.
  const std::string to =
      StartsWith(recipient, kWhatsAppScheme) ? recipient : std::string(kWhatsAppScheme) + "+" + DigitsOnly(recipient);
  // Unlike the recipient, the saved sender gets only the prefix: "+15550100000" becomes
  // "whatsapp:+15550100000", while a number saved without "+" stays without it.
  const std::string from =
      StartsWith(from_number, kWhatsAppScheme) ? from_number : std::string(kWhatsAppScheme) + from_number;
  return PostToProvider(manager, "Twilio WhatsApp", TwilioMessageRequest(account_sid, auth_token, to, from, message),
                        kSent, kFailed);
}

TMessagingReply UltraMsg(TZevaroManager& manager, const TJson& config, const std::string& recipient,
                         const std::string& message) {
  const std::string instance_url = ProviderSetting(config, "instanceUrl");
  const std::string access_token = ProviderSetting(config, "accessToken");
  if (instance_url.empty() || access_token.empty()) {
    return MessagingError(422, "Save your WhatsApp Service Link & Access Key first.");
  }
  TJson body = TJson::object();
  body["token"] = access_token;
  // Passed on as typed, with no reduction to digits as in the other two providers.
  body["to"] = recipient;
  body["body"] = message;
  TProviderRequest request;
  // The saved link is the whole endpoint: no path is added, so it must already name the send call.
  request.url = instance_url;
  request.content_type = "application/json";
  // The token travels twice, here and as "token" in the body.
  request.header_lines = {"Authorization: Bearer " + access_token};
  request.body = ProviderJson(body);
  return PostToProvider(manager, "UltraMsg", request, kSent, kFailed);
}

}  // namespace

TMessagingReply SendThroughWhatsAppProvider(TZevaroManager& manager, const std::string& provider,
                                            const TJson* config, const std::string& recipient,
                                            const std::string& message) {
  // Tested before the config check because this choice needs no saved settings and must work while
  // config is null.
  if (provider == "direct_wa") {
    TJson body = TJson::object();
    body["ok"] = true;
    body["directWa"] = true;
    body["message"] = "Opening WhatsApp directly.";
    return {200, std::move(body)};
  }
  // Guards the dereferences of config below. It also runs before the name is judged, so an unknown
  // provider without saved settings gets this message, not the last one.
  if (config == nullptr || !config->is_object()) {
    return MessagingError(422, "Save your WhatsApp Business settings first.");
  }
  // Names are compared exactly, case included; "Meta_Cloud" falls through to the unsupported
  // reply.
  if (provider == "meta_cloud") return MetaCloud(manager, *config, recipient, message);
  if (provider == "twilio_wa") return TwilioWhatsApp(manager, *config, recipient, message);
  if (provider == "ultramsg") return UltraMsg(manager, *config, recipient, message);
  return MessagingError(422, "Unsupported WhatsApp provider.");
}
