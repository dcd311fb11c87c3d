// Refusals made before a request reaches the request frame: a Host that is not this machine (a web page
// reaching the desk through DNS rebinding), a write sent by a page of another origin, and a body larger
// than its route can need.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
}

struct TRequestRefusal {
  int status;
  std::string message;
};

inline constexpr const char* kTooLargeMessage = "The request is too large.";

// The largest body any route accepts (backup restores carry a whole club's files).
inline constexpr std::size_t kLargestBodyLimit = std::size_t{512} << 20;

// The body size allowed on a path.
std::size_t BodyLimitFor(std::string_view path);

// Host and Origin rules and the declared body size, checked before the body is read. machine_name is
// this computer's host name, accepted in Host besides IP literals and "localhost".
std::optional<TRequestRefusal> CheckRequestHeaders(const httplib::Request& request,
                                                   const std::string& machine_name);
