#include "suite/gateway/dispatcher.h"

bool DispatchSuiteRequest(const TSuiteRequest& /*request*/, TSuiteReply& /*reply*/) {
  // No suite services exist yet: every request goes on to the interface files and the club routes.
  return false;
}
