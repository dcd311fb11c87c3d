// Outbound HTTP of the suite (vendor service, messaging providers, payment gateways, remote backup and team
// sync), in process through libcurl. Keeps no state between calls and takes no lock, so request handlers and
// background workers call it at once; callers must not hold the manager's Lock() while a transfer runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "suite/services/url_map.h"

struct TOutboundHttpLimits {
  // The whole transfer, redirects included.
  std::chrono::milliseconds request{16000};
  std::chrono::milliseconds download{120000};
  // The most a download may bring: a body that never ends must not fill the disk.
  std::uint64_t download_bytes = std::uint64_t{512} << 20;
};

class TOutboundHttp {
 public:
  explicit TOutboundHttp(TUrlMap url_map = ProcessUrlMap(), TOutboundHttpLimits limits = {});

  // Sends the request with the method upper-cased, an Accept line when accept_type is given, the suite's
  // User-Agent, then each extra header line that is not blank, as written. A body goes out only when the
  // method is not GET and the body is not empty, byte for byte, with a Content-Type line when content_type
  // is given. Redirects are followed.
  // True when a response arrived with a body or a status: 4xx and 5xx included, so callers test the status.
  // response_body is the response trimmed and status the HTTP code. When the transfer fails (refused, name
  // not resolved, TLS, time limit) the result is false, status 0 and response_body libcurl's error text.
  bool Request(const std::string& method, const std::string& url, const std::string& body,
               const std::string& content_type, const std::string& accept_type,
               const std::vector<std::string>* extra_headers, std::string& response_body, int& status) const;

  // Whether the URL map sends the URL elsewhere.
  bool Redirects(const std::string& url) const { return url_map_.Apply(url) != url; }

  // Request with JSON as content type and accept type and no extra headers; false too when the answer has
  // no body. The status is not reported.
  bool Json(const std::string& method, const std::string& url, const std::string& body,
            std::string& response_body) const;

  // Fetches the URL (redirects followed) into the destination. An HTTP error status fails; a transfer that
  // breaks off may leave part of the file, which the caller deletes or overwrites. The destination is opened
  // only once the body starts, so an error answer leaves an existing file as it was. A body beyond the
  // byte limit fails the download.
  bool Download(const std::string& url, const std::filesystem::path& destination) const;

 private:
  TUrlMap url_map_;
  TOutboundHttpLimits limits_;
};
