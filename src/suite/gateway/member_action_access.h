// What a member action asks of staff permissions: renewing sells a period, which any role that may create
// records can do at the counter; freezing and unfreezing change a membership's standing without a sale, and
// need a role that may edit records.
#pragma once

#include <string_view>

// Whether the body of a POST "/api/renew" asks to freeze or unfreeze. The body is parsed as the club route
// parses it, and its "action" read as the route reads it (text, trimmed, lower-cased), so what the gate lets
// through as a renewal is a renewal for the route too.
bool AsksToFreezeOrUnfreeze(std::string_view body);
