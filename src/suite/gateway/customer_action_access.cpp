/*
 * Compares the body's "action" with "delete", ignoring letter case.
 */
#include "suite/gateway/customer_action_access.h"

#include "common/text.h"
#include "suite/gateway/route_io.h"

bool AsksToDeleteCustomer(const TJson& body) { return SameTextIgnoringCase(JsonText(body, "action"), "delete"); }
