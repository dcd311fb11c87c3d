// One reminder to one member through the club's chosen channel, by the same senders the Messages screen uses,
// so the provider accounts, the SMS log and the modem's one-send-at-a-time rule are shared with it.
#pragma once

#include <string>

class TZevaroManager;

struct TReminderSendResult {
  bool sent = false;
  std::string detail;  // the sender's own message or error, never a credential
};

// channel: "sms" (the configured SMS provider), "modem" (the GSM modem) or "whatsapp" (a WhatsApp Business
// provider; opening WhatsApp on the desk cannot send by itself, so that choice counts as not sent).
TReminderSendResult SendReminderMessage(TZevaroManager& manager, const std::string& channel,
                                        const std::string& phone, const std::string& text);
