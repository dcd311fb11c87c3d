// The request and the reply as the request frame and the routes see them, independent of the server that
// reads and writes them. Header names compare without regard to case, and headers are kept in name order,
// which is also the order they go out in.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct TCaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

using THttpHeaders = std::multimap<std::string, std::string, TCaseInsensitiveLess>;
// Query parameters, decoded, in name order; a name may repeat.
using THttpParams = std::multimap<std::string, std::string, std::less<>>;

struct THttpRequest {
  std::string method;       // as sent, compared case-sensitively by the routes ("GET" for a HEAD request)
  std::string target;       // as sent, without a "#fragment"
  std::string path;         // the target before "?", percent-decoded
  THttpParams params;       // the query, percent-decoded with "+" as a blank
  THttpHeaders headers;
  std::string body;         // empty when the route reads none
  std::string remote_addr;  // the peer's IP address ("127.0.0.1", "::1"); IPv4-mapped IPv6 as plain IPv4
  int remote_port = 0;

  bool has_header(std::string_view name) const;
  // The first value of the header; empty when it is missing.
  std::string get_header_value(std::string_view name) const;
  std::size_t get_header_value_count(std::string_view name) const;
  bool has_param(std::string_view name) const;
  // The first value of the query parameter; empty when it is missing.
  std::string get_param_value(std::string_view name) const;
};

struct THttpResponse {
  int status = 200;
  THttpHeaders headers;
  std::string body;
  // The body goes out byte for byte as it is (a file from the ui folder): never compressed on the way.
  bool body_is_final = false;
  // Work that must wait until the reply has left (a restart): the server runs it exactly once, after the
  // whole reply was written or its write failed, never before. A handler that fails loses it.
  std::function<void()> after_write;

  bool has_header(std::string_view name) const;
  std::string get_header_value(std::string_view name) const;
  std::size_t get_header_value_count(std::string_view name) const;
  // Adds the header (a name may repeat); a name or value holding a line break is dropped, since it would
  // end the header early.
  void set_header(std::string_view name, std::string_view value);
};
