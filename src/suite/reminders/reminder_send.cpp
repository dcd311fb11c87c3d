/*
 * Builds one JSON request from the phone, text and channel, passes it to the modem sender or the
 * general message sender, and reduces either reply to sent or not, with a text that explains it.
 */
#include "suite/reminders/reminder_send.h"

#include "suite/services/json_fields.h"
#include "suite/services/messaging/messaging.h"

namespace {

TReminderSendResult ResultOf(const TMessagingReply& reply) {
  TReminderSendResult result;
  // Checked before the status, so a reply with this member counts as not sent even when it is a
  // 200.
  if (FindMember(reply.body, "directWa") != nullptr) {
    result.detail =
        "WhatsApp reminders need a WhatsApp Business provider (Meta Cloud, Twilio or UltraMsg) in the "
        "integration settings.";
    return result;
  }
  // Status and flag must both agree: a 200 whose body has ok false is a failure.
  result.sent = reply.status == 200 && FlagMember(reply.body, "ok", false);
  result.detail = TextMember(reply.body, result.sent ? "message" : "error");
  if (result.detail.empty()) result.detail = TextMember(reply.body, "message");
  if (result.detail.empty() && !result.sent) result.detail = "Not sent (HTTP " + std::to_string(reply.status) + ").";
  return result;
}

}  // namespace

TReminderSendResult SendReminderMessage(TZevaroManager& manager, const std::string& channel,
                                        const std::string& phone, const std::string& text) {
  TJson request = TJson::object();
  request["recipient"] = phone;
  request["message"] = text;
  if (channel == "modem") {
    request["channel"] = "modem";
    return ResultOf(SendSms(manager, request));
  }
  // Any channel other than "modem" and "whatsapp" goes out as SMS.
  request["channel"] = channel == "whatsapp" ? "whatsapp" : "sms";
  return ResultOf(SendMessage(manager, request));
}
