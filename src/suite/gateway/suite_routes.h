// The routes under "/api/zevaro/": a table from method and path to the suite service that answers.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "suite/gateway/dispatcher.h"

class TZevaroManager;

// Vendor web site named in the update-check answer.
inline constexpr const char* kVendorSiteName = "zevarocode.com";

// Answers the request, with 404 and {"ok":false,"error":"Requested action is not available."} when no route
// has this method and path.
void AnswerSuiteRoute(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);

// The largest body the route with this method and path reads; nothing when no suite route has them, and
// such a request is answered without its body being read.
std::optional<std::size_t> SuiteRouteBodyLimit(std::string_view method, std::string_view path);
