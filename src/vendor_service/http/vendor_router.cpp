/*
 * Matches each request to a route twice: Plan does it from the head to settle whether a body is
 * read and how large it may be, and Handle does it again to run the route. Both use Find, so they
 * agree on the route and on 404 or 405. The closures from Handlers hold a pointer to this router,
 * so it must stay in place while the server uses them. Routes belong in the table before serving
 * starts, as nothing here locks it.
 */
#include "vendor_service/http/vendor_router.h"

#include <iostream>

#include "common/text.h"
#include "vendor_service/core/refusal.h"
#include "vendor_service/http/vendor_reply.h"

namespace {

std::string ServerRefusalText(int status) {
  switch (status) {
    case 400: return "Malformed request.";
    case 413: return "Request body is too large.";
    case 431: return "Request headers are too large.";
    default: return "Internal error.";
  }
}

}  // namespace

void TVendorRouter::Add(TVendorRoute route) { routes_.push_back(std::move(route)); }

// The first route in the order of Add that fits both path and method wins, so a broad prefix added
// early hides later routes beneath it. A wrong method does not end the search, as another route
// may share the path. That can leave wrong_method true beside a found route, so it has meaning
// only with nullptr.
const TVendorRoute* TVendorRouter::Find(const THttpRequest& request, std::string& tail, bool& wrong_method) const {
  wrong_method = false;
  for (const TVendorRoute& route : routes_) {
    const bool matches = route.by_prefix ? StartsWith(request.path, route.path) : request.path == route.path;
    if (!matches) continue;
    if (route.method != request.method) {
      wrong_method = true;
      continue;
    }
    tail = route.by_prefix ? request.path.substr(route.path.size()) : std::string{};
    return &route;
  }
  return nullptr;
}

TBodyPlan TVendorRouter::Plan(const THttpRequest& head) const {
  TBodyPlan plan;
  std::string tail;
  bool wrong_method = false;
  const TVendorRoute* route = Find(head, tail, wrong_method);
  if (route == nullptr) {
    // Answered at once, before any body is read: a body sent to no route must not read as "too large".
    THttpResponse refusal;
    if (wrong_method) {
      ErrorReply(refusal, 405, "Method not allowed.");
    } else {
      ErrorReply(refusal, 404, "Not found.");
    }
    plan.refusal = std::move(refusal);
    return plan;
  }
  plan.read_body = route->body_limit > 0;
  plan.limit = route->body_limit;
  return plan;
}

void TVendorRouter::Handle(const THttpRequest& request, THttpResponse& response) const {
  std::string tail;
  bool wrong_method = false;
  const TVendorRoute* route = Find(request, tail, wrong_method);
  if (route == nullptr) {
    if (wrong_method) return ErrorReply(response, 405, "Method not allowed.");
    return ErrorReply(response, 404, "Not found.");
  }
  try {
    route->handle(request, tail, response);
  } catch (const TRefusal& refusal) {
    // The handler may have set headers or a body before it threw; a new response drops them.
    response = THttpResponse{};
    ErrorReply(response, refusal.Status(), refusal.what());
  } catch (const std::exception& error) {
    // The error text goes to the log alone, and the caller gets a fixed message without paths or
    // other internals.
    std::cerr << "[vendor] " << request.method << ' ' << request.path << ": unexpected error: " << error.what()
              << std::endl;
    response = THttpResponse{};
    ErrorReply(response, 500, "Internal error.");
  }
}

THttpHandlers TVendorRouter::Handlers() const {
  THttpHandlers handlers;
  handlers.plan = [this](const THttpRequest& head) { return Plan(head); };
  handlers.handle = [this](const THttpRequest& request, THttpResponse& response) { Handle(request, response); };
  handlers.error = [](int status, const THttpRequest&, THttpResponse& response) {
    ErrorReply(response, status, ServerRefusalText(status));
  };
  return handlers;
}
