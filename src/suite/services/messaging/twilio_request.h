// Twilio's Messages call, which carries both its SMS and its WhatsApp messages.
#pragma once

#include <string>

#include "suite/services/messaging/provider_call.h"

TProviderRequest TwilioMessageRequest(const std::string& account_sid, const std::string& auth_token,
                                      const std::string& to, const std::string& from, const std::string& message);
