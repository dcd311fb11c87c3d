// The e-mail providers behind "/api/zevaro/messaging/send": Resend, SendGrid, Brevo, Mailgun and Postmark.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"
#include "suite/services/messaging/messaging_reply.h"

class TZevaroManager;

struct TEmailMessage {
  std::string recipient;
  std::string subject;
  std::string text;
};

// config is the stored "emailProviderConfig" (null or not an object: not saved yet).
TMessagingReply SendThroughEmailProvider(TZevaroManager& manager, const std::string& provider, const TJson* config,
                                         const TEmailMessage& email);
