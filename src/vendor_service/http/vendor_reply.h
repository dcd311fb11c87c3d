// How the service answers: JSON objects with "ok" for the API, HTML for the pages.
#pragma once

#include <string>

#include "http/http_message.h"
#include "vendor_service/core/json_input.h"

void JsonReply(THttpResponse& response, int status, const TJson& body);
// {"ok":false,"error":message}
void ErrorReply(THttpResponse& response, int status, const std::string& message);
// A page of the service's own: no framing, no sniffing, nothing loaded from elsewhere.
void HtmlReply(THttpResponse& response, int status, const std::string& html);
// Escapes the five characters that could end an HTML text or attribute.
std::string EscapeHtml(const std::string& text);
