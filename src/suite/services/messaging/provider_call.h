// What the e-mail, WhatsApp and non-MSpace SMS providers have in common: settings read from the channel's
// provider configuration, one POST through the manager's outbound HTTP, and the answer by its status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/services/json_data_file.h"
#include "suite/services/messaging/messaging_reply.h"

class TZevaroManager;

struct TProviderRequest {
  std::string url;
  std::string content_type;
  std::vector<std::string> header_lines;
  std::string body;
};

// The configuration member as trimmed text; empty when absent or not text.
std::string ProviderSetting(const TJson& config, std::string_view key);
// The one-line JSON text of a request body.
std::string ProviderJson(const TJson& body);
// The text with its first "%d" replaced by the number.
std::string WithCode(std::string_view text, int code);

// POSTs the request (accepting JSON). A response with a status from 200 to 399 answers 200 with the success
// text; anything else answers 502 with the failure text, whose %d becomes the status (0 when no response
// came). provider names the provider on stderr when the send fails.
TMessagingReply PostToProvider(TZevaroManager& manager, std::string_view provider, const TProviderRequest& request,
                               std::string_view success, std::string_view failure);
