// The gate in front of every "/api/" request: while staff access is on, a request needs a signed-in staff
// session whose permissions cover what the route does (see access_rules.h); while it is off, everything
// passes except stopping the program from another computer.
#pragma once

#include "suite/gateway/dispatcher.h"

class TZevaroManager;

// True when the request is refused; reply then holds the status and the JSON reason. A request let through
// by a signed-in user carries that user's name in reply.acting_staff.
bool StaffAccessGate(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
