// "/api/zevaro/sms/send": MSpace or the GSM modem.
#include <mutex>

#include "common/text.h"
#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/messaging/messaging.h"
#include "suite/services/messaging/modem_send.h"
#include "suite/services/messaging/mspace_send.h"
#include "suite/services/zevaro_manager.h"

// Validation comes before the lock and the settings file, so an incomplete request costs neither.
TMessagingReply SendSms(TZevaroManager& manager, const TJson& request, const TModemTiming& timing) {
  const TJson* single = FindMember(request, "recipient");
  // A string "recipient" wins even when blank: "" beside a filled "recipients" still ends in the
  // 422 below.
  const std::string recipients =
      Trim(single != nullptr && single->is_string() ? single->get<std::string>() : TextMember(request, "recipients"));
  const std::string message = Trim(TextMember(request, "message"));
  if (recipients.empty() || message.empty()) {
    return MessagingError(422, "Recipient phone number(s) and SMS message text are required.");
  }

  TJson settings;
  {
    // Held only while the settings load; the send works on this copy with the lock released.
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    settings = LoadIntegrations(manager);
  }
  std::string channel = AsciiLower(Trim(TextMember(request, "channel")));
  // The saved default counts only when the request names no channel. Any value but "modem" goes to
  // MSpace.
  if (channel.empty()) channel = AsciiLower(Trim(TextMember(settings, "defaultSmsChannel", "mspace")));
  if (channel == "modem") return SendViaModem(manager, request, settings, recipients, message, timing);
  return SendMspace(manager, request, settings, recipients, message);
}
