#include "suite/gateway/member_action_access.h"

#include "common/text.h"
#include "suite/gateway/route_io.h"

bool AsksToFreezeOrUnfreeze(std::string_view body) {
  // A number or flag in "action" reaches the route as its JSON text ("1", "true"), which renews; a list or
  // an object is refused there as a bad body. Only a text can name either action.
  const std::string action = AsciiLower(Trim(JsonText(ParseBodyObject(body), "action")));
  return action == "freeze" || action == "unfreeze";
}
