// The last step of every answer: text bodies of some size go out gzip-compressed to clients that accept
// it (the state document of a large club is megabytes of JSON). Files from the ui folder go out as they are.
#pragma once

#include "http/http_message.h"

void EncodeReplyBody(const THttpRequest& request, THttpResponse& response);
