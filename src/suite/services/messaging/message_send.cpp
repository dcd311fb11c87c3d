// The dispatcher of "/api/zevaro/messaging/send": every channel and provider.
#include <mutex>

#include "common/text.h"
#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/messaging/email_providers.h"
#include "suite/services/messaging/messaging.h"
#include "suite/services/messaging/mspace_send.h"
#include "suite/services/messaging/sms_providers.h"
#include "suite/services/messaging/whatsapp_providers.h"
#include "suite/services/zevaro_manager.h"

namespace {

// The trimmed, lower-cased text, or the fallback when that is empty.
std::string Choice(const TJson& object, std::string_view key, const std::string& fallback) {
  // Trimming comes first, so a member holding only blanks counts as empty and gives the fallback;
  // " SMS " becomes "sms", which the exact comparisons in SendMessage rely on.
  const std::string value = AsciiLower(Trim(TextMember(object, key)));
  return value.empty() ? fallback : value;
}

}  // namespace

TMessagingReply SendMessage(TZevaroManager& manager, const TJson& request) {
  const std::string channel = Choice(request, "channel", "sms");
  const std::string recipient = Trim(TextMember(request, "recipient"));
  const std::string message = Trim(TextMember(request, "message"));
  // Both texts are already trimmed, so blanks alone are refused here, before the settings are
  // loaded or a provider is contacted.
  if (recipient.empty() || message.empty()) return MessagingError(422, "Enter recipient and message first.");

  TJson settings;
  {
    // The lock covers only the loading into a local copy. It is released before the send, so a
    // slow provider does not keep other users of the manager waiting.
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    settings = LoadIntegrations(manager);
  }
  if (channel == "sms") {
    // The inner Choice supplies the fallback of the outer one: a request naming "twilio" wins over
    // a stored "vonage", and with neither present the result is "mspace".
    const std::string provider = Choice(request, "provider", Choice(settings, "smsProvider", "mspace"));
    // MSpace gets the whole request and settings because its account values may come from either;
    // the other providers see only their stored configuration, a pointer into the local settings.
    if (provider == "mspace") return SendMspace(manager, request, settings, recipient, message);
    return SendThroughSmsProvider(manager, provider, FindMember(settings, "smsProviderConfig"), recipient, message);
  }
  if (channel == "email") {
    const std::string provider = Choice(request, "provider", Choice(settings, "emailProvider", "resend"));
    std::string subject = Trim(TextMember(request, "subject"));
    if (subject.empty()) subject = manager.AppName() + " Notification";
    return SendThroughEmailProvider(manager, provider, FindMember(settings, "emailProviderConfig"),
                                    {recipient, subject, message});
  }
  if (channel == "whatsapp") {
    const std::string provider = Choice(request, "provider", Choice(settings, "waProvider", "direct_wa"));
    return SendThroughWhatsAppProvider(manager, provider, FindMember(settings, "waProviderConfig"), recipient,
                                       message);
  }
  // Reached only by a channel that was given and matches none of the three, since a blank or
  // absent one became "sms" above.
  return MessagingError(422, "Unknown messaging channel.");
}
