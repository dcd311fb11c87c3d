// Refusals made before a request's body is read: a Host that is not this machine (a web page reaching the
// desk through DNS rebinding) and a write sent by a page of another origin; and the body each request may
// bring, from the route tables.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "api/http_message.h"

struct TRequestRefusal {
  int status;
  std::string message;
};

inline constexpr const char* kTooLargeMessage = "The request is too large.";

// A request that reads no body (the interface's files, the shell's files, a path no route has) is answered
// without reading it; declaring more than a desk form's size gets 413 instead.
inline constexpr std::size_t kUnreadBodyLimit = std::size_t{64} << 10;

// The largest body the club or suite route with this method and path reads; nothing when no route reads
// one.
std::optional<std::size_t> RouteBodyLimit(std::string_view method, std::string_view path);

// Host and Origin rules, checked before the body is read. machine_name is this computer's host name,
// accepted in Host besides IP literals and "localhost".
std::optional<TRequestRefusal> CheckRequestHeaders(const THttpRequest& request, const std::string& machine_name);
