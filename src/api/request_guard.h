// Refusals made before a request's body is read: a Host that is not this machine (a web page reaching the
// desk through DNS rebinding) and a write sent by a page of another origin; and the body each request may
// bring, from the route tables.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "http/http_message.h"

struct TRequestRefusal {
  int status;
  std::string message;
};

inline constexpr const char* kTooLargeMessage = "The request is too large.";

// The body a request for no route may declare, a desk form's size; more gets 413 at once.
inline constexpr std::size_t kNoRouteBodyLimit = std::size_t{64} << 10;

// The largest body the club or suite route with this method and path reads; nothing when no route has them.
std::optional<std::size_t> RouteBodyLimit(std::string_view method, std::string_view path);

// Whether a request for no route still has its body (up to kNoRouteBodyLimit) read: only under "/api/",
// where the staff access gate looks for the session token in a POST's body and so decides between asking
// to sign in and letting the request on to the no-route answer. The interface's and the shell's files and
// any other path are answered without reading a body.
bool NoRouteReadsBody(std::string_view path);

// Host and Origin rules, checked before the body is read. machine_name is this computer's host name,
// accepted in Host besides IP literals and "localhost".
std::optional<TRequestRefusal> CheckRequestHeaders(const THttpRequest& request, const std::string& machine_name);
