// Reading a request target ("/path?query#fragment") into the decoded path and query parameters, exactly as
// the program has always read them: routes, downloads and staff tokens depend on these rules.
#pragma once

#include <string>
#include <string_view>

#include "http/http_message.h"
#include "common/url_decode.h"

// The pairs of a query string: split at "&", then at "="; names and values decoded with plus_as_space. An
// empty name drops the pair, a repeated identical pair counts once, and "a=b=c" reads as a = c.
void ParseQueryText(std::string_view query, THttpParams& params);

// Fills request.target (without any "#fragment"), path and params from the target as sent. False when the
// target holds more than one "?" between non-empty parts, which is refused as an unreadable request.
bool ReadRequestTarget(std::string_view sent, THttpRequest& request);
