#include "api/request_guard.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <cerrno>
#include <cstdlib>

#include "common/text.h"

namespace {

constexpr std::size_t kDefaultBodyLimit = std::size_t{8} << 20;  // room for a logo image in the settings
constexpr int kForbidden = 403;
constexpr int kPayloadTooLarge = 413;

const char* const kWrongHostMessage = "This server only answers requests addressed to this computer.";
const char* const kForeignOriginMessage = "Requests from other web sites are not accepted.";

bool IsIpLiteral(const std::string& host) {
  unsigned char address[16];
  return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// The host part of a Host header value: "[v6]:port", "name:port" or a bare name, without a trailing dot.
std::string HostPart(std::string_view value) {
  std::string_view host = value;
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return {};
    host = host.substr(1, close - 1);
  } else if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  return std::string(host);
}

bool IsThisMachine(const std::string& host_header, const std::string& machine_name) {
  const std::string host = AsciiLower(HostPart(Trim(host_header)));
  if (host.empty()) return false;
  return host == "localhost" || IsIpLiteral(host) || (!machine_name.empty() && host == AsciiLower(machine_name));
}


}  // namespace

std::size_t BodyLimitFor(std::string_view path) {
  return path == "/api/zevaro/backup/restore" ? kLargestBodyLimit : kDefaultBodyLimit;
}

std::optional<TRequestRefusal> CheckRequestHeaders(const httplib::Request& request,
                                                   const std::string& machine_name) {
  const std::string host = request.get_header_value("Host");
  if (!IsThisMachine(host, machine_name)) return TRequestRefusal{kForbidden, kWrongHostMessage};
  // Reads may come from anywhere on the club network; a write from a page must come from our own page.
  if (request.method != "GET" && request.has_header("Origin")) {
    const std::string origin = AsciiLower(Trim(request.get_header_value("Origin")));
    if (origin != "http://" + AsciiLower(Trim(host))) return TRequestRefusal{kForbidden, kForeignOriginMessage};
  }
  if (request.has_header("Content-Length")) {
    const std::string declared = Trim(request.get_header_value("Content-Length"));
    errno = 0;
    char* end = nullptr;
    const unsigned long long size = std::strtoull(declared.c_str(), &end, 10);
    // An unreadable length is left to the HTTP layer, which refuses it as a bad request.
    if (!declared.empty() && *end == '\0' && errno == 0) {
      if (size > BodyLimitFor(request.path)) return TRequestRefusal{kPayloadTooLarge, kTooLargeMessage};
    }
  }
  return std::nullopt;
}
