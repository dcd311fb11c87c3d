/*
 * Offers a request to the shell assets, then the staff access gate, then the suite routes,
 * stopping at the first that answers. False tells the caller that the path lies outside
 * "/api/zevaro/" and still needs an answer.
 */
#include "suite/gateway/dispatcher.h"

#include <exception>
#include <iostream>

#include "common/unexpected_error.h"
#include "suite/gateway/route_io.h"
#include "suite/gateway/shell_assets.h"
#include "suite/gateway/staff_access_gate.h"
#include "suite/gateway/suite_routes.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

bool DispatchSuiteRequest(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  reply = TSuiteReply{};
  try {
    if (ServeShellAsset(manager, request, reply)) return true;
    // Stands before the prefix test so that club routes pass the gate too; below it, they would
    // return false unchecked.
    if (StaffAccessGate(manager, request, reply)) return true;
    if (!StartsWith(request.path, "/api/zevaro/")) return false;
    AnswerSuiteRoute(manager, request, reply);
  } catch (const std::exception& error) {
    std::cerr << "[suite] " << request.method << ' ' << request.path << ": " << error.what() << std::endl;
    SetJsonReply(reply, 500, ErrorEnvelope(kUnexpectedErrorMessage));
    reply.after_reply = nullptr;  // a handler that failed has nothing left to do after its reply
  }
  return true;
}
