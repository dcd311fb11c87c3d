// The service's route table, and the two handlers the HTTP server calls: the plan (which body to read, and
// how much of it) and the handling itself. Handlers refuse by throwing TRefusal; anything else they throw is
// logged with the request and answered 500 with the JSON envelope.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "http/http_server.h"

struct TVendorRoute {
  std::string method;
  // The whole path, or with by_prefix the path up to a trailing part handed to the handler ("/x/<id>").
  std::string path;
  bool by_prefix = false;
  // 0: the route reads no body.
  std::size_t body_limit = 0;
  std::function<void(const THttpRequest& request, const std::string& tail, THttpResponse& response)> handle;
};

class TVendorRouter {
 public:
  void Add(TVendorRoute route);
  THttpHandlers Handlers() const;

 private:
  // nullptr when no route has this path; wrong_method tells a known path asked with another method.
  const TVendorRoute* Find(const THttpRequest& request, std::string& tail, bool& wrong_method) const;
  TBodyPlan Plan(const THttpRequest& head) const;
  void Handle(const THttpRequest& request, THttpResponse& response) const;

  std::vector<TVendorRoute> routes_;
};
