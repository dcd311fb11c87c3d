/*
 * Looks into the cancel body ahead of the route, so that the staff gate can tell a plain
 * cancellation from one that also returns money; an unparsable body counts as not asking.
 */
#include "suite/gateway/refund_access.h"

#include "common/text.h"
#include "suite/gateway/route_io.h"

bool AsksForRefund(std::string_view body) {
  const TJson object = ParseBodyObject(body);
  const auto found = object.find("refund");
  if (found == object.end() || found->is_null()) return false;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number()) return found->get<double>() != 0;
  if (found->is_string()) {
    const std::string word = AsciiLower(Trim(found->get<std::string>()));
    return word == "true" || word == "1" || word == "yes";
  }
  return true;
}
