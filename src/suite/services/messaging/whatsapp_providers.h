// The WhatsApp providers behind "/api/zevaro/messaging/send": WhatsApp on the PC itself ("direct_wa", which
// the interface opens), Meta's WhatsApp Cloud API, Twilio and UltraMsg.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"
#include "suite/services/messaging/messaging_reply.h"

class TZevaroManager;

// config is the stored "waProviderConfig" (null or not an object: not saved yet; "direct_wa" needs none).
TMessagingReply SendThroughWhatsAppProvider(TZevaroManager& manager, const std::string& provider,
                                            const TJson* config, const std::string& recipient,
                                            const std::string& message);
