/*
 * Decides from the method, path and headers alone whether a request is refused and how large a
 * body it may bring. CheckRequestHeaders tests Host first and then, for a write that carries an
 * Origin, compares that origin with the same Host value. The body limit comes from the club routes
 * or, failing that, from the suite's. Nothing is kept between requests.
 */
#include "api/request_guard.h"

#include <arpa/inet.h>

#include "api/club_routes.h"
#include "common/text.h"
#include "suite/gateway/suite_routes.h"

namespace {

constexpr int kForbidden = 403;

const char* const kWrongHostMessage = "This server only answers requests addressed to this computer.";
const char* const kForeignOriginMessage = "Requests from other web sites are not accepted.";

bool IsIpLiteral(const std::string& host) {
  // Sixteen bytes hold an IPv6 address, the larger of the two forms tried.
  unsigned char address[16];
  return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// The host part of a Host header value: "[v6]:port", "name:port" or a bare name, without a trailing dot.
std::string HostPart(std::string_view value) {
  std::string_view host = value;
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    // An unclosed bracket yields an empty host, which IsThisMachine refuses.
    if (close == std::string_view::npos) return {};
    // In "[::1]:8080" the closing bracket is at index 4, so three characters from index 1 are
    // taken: "::1".
    host = host.substr(1, close - 1);
  } else if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  // "desk.:8080" has become "desk." here and ends as "desk", so the fully qualified spelling
  // matches the machine name too.
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  return std::string(host);
}

bool IsThisMachine(const std::string& host_header, const std::string& machine_name) {
  const std::string host = AsciiLower(HostPart(Trim(host_header)));
  if (host.empty()) return false;
  return host == "localhost" || IsIpLiteral(host) || (!machine_name.empty() && host == AsciiLower(machine_name));
}

}  // namespace

std::optional<std::size_t> RouteBodyLimit(std::string_view method, std::string_view path) {
  if (auto limit = ClubRouteBodyLimit(method, path)) return limit;
  return SuiteRouteBodyLimit(method, path);
}

bool NoRouteReadsBody(std::string_view path) { return StartsWith(path, "/api/"); }

std::optional<TRequestRefusal> CheckRequestHeaders(const THttpRequest& request, const std::string& machine_name) {
  const std::string host = request.get_header_value("Host");
  if (!IsThisMachine(host, machine_name)) return TRequestRefusal{kForbidden, kWrongHostMessage};
  // Reads may come from anywhere on the club network; a write from a page must come from our own page.
  if (request.method != "GET" && request.has_header("Origin")) {
    const std::string origin = AsciiLower(Trim(request.get_header_value("Origin")));
    if (origin != "http://" + AsciiLower(Trim(host))) return TRequestRefusal{kForbidden, kForeignOriginMessage};
  }
  return std::nullopt;
}
