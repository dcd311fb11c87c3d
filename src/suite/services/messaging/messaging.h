// Sending a short message to a member or customer: by SMS (MSpace, four other SMS providers or the GSM
// modem), e-mail or WhatsApp. The two send routes answer what these return, and other features (renewal
// reminders) call them the same way.
#pragma once

#include "suite/services/json_data_file.h"
#include "suite/services/messaging/messaging_reply.h"
#include "suite/services/messaging/modem_timing.h"

class TZevaroManager;

// The body of "/api/zevaro/messaging/send": channel "sms", "email" or "whatsapp", recipient, subject, message
// and provider (defaults: the channel's stored provider).
TMessagingReply SendMessage(TZevaroManager& manager, const TJson& request);

// The body of "/api/zevaro/sms/send": MSpace, or the GSM modem when the channel (or the stored default) is
// "modem". The timing is the modem's; tests shorten it.
TMessagingReply SendSms(TZevaroManager& manager, const TJson& request, const TModemTiming& timing = {});
