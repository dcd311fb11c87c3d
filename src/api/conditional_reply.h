// Replies a client may keep and revalidate: the body goes out with a strong entity tag, and a client that
// names the current tag in If-None-Match gets 304 without the body. The state document of a large club is
// megabytes, rebuilt on every request; a desk that already holds it then fetches only the headers.
#pragma once

#include <string>
#include <string_view>

#include "http/http_message.h"

// A strong tag for the body's bytes: its SHA-256 as 64 hexadecimal digits, in double quotes.
std::string StrongEntityTag(std::string_view body);
// Whether an If-None-Match value names the tag: a comma-separated list of tags, weak ("W/") or strong, or
// "*". Weak comparison, as the header is defined with.
bool IfNoneMatchNames(std::string_view if_none_match, std::string_view tag);
// The body with status 200, its content type, its ETag and "Cache-Control: no-cache" (revalidate on every
// use); or, when any If-None-Match header of the request names that tag, 304 with the ETag and no body.
void SendRevalidated(std::string body, const std::string& content_type, const THttpRequest& request,
                     THttpResponse& response);
void SendRevalidatedJson(std::string body, const THttpRequest& request, THttpResponse& response);
