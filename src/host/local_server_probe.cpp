/*
 * Finds a running local server by reading a starting port from its address and polling the ports
 * from there. The search loop takes its probe as a function and blocks the calling thread between
 * passes; the shorter overload supplies the probe that really connects.
 */
#include "host/local_server_probe.h"

#include <chrono>
#include <thread>

#include "platform/loopback_probe.h"
#include "common/text.h"

namespace {

constexpr std::uint16_t kPortWhenUnnamed = 19000;
constexpr int kPortsPerPass = 16;
constexpr int kPauseBetweenPassesMs = 40;

}  // namespace

std::string LocalUrl(const std::string& host, int port) {
  return "http://" + host + ":" + std::to_string(port) + "/";
}

std::uint16_t PortFromUrl(const std::string& url, std::uint16_t default_port) {
  std::string text = url;
  // Without this cut the colon of "http:" would be found first, and nothing would stand between it
  // and the next slash.
  if (const auto scheme_end = text.find("://"); scheme_end != std::string::npos) text = text.substr(scheme_end + 3);
  const auto colon = text.find(':');
  if (colon == std::string::npos) return default_port;
  text = text.substr(colon + 1);
  if (const auto slash = text.find('/'); slash != std::string::npos) text = text.substr(0, slash);
  const int port = DecimalIntOr(Trim(text), default_port);
  if (port < 1 || port > 65535) return default_port;
  return static_cast<std::uint16_t>(port);
}

std::string WaitForLocalServer(const std::string& url, int budget_ms, const std::string& host,
                               const TPortProbe& probe) {
  const std::uint16_t base = PortFromUrl(url, kPortWhenUnnamed);
  // Only the pauses count against the budget, so a slow probe cannot cut the number of passes short.
  for (int waited_ms = 0; waited_ms < budget_ms; waited_ms += kPauseBetweenPassesMs) {
    for (int offset = 0; offset < kPortsPerPass; ++offset) {
      // The cast does the wrapping: from base 65530, offset 5 gives 65535 and offset 6 gives 0.
      const auto port = static_cast<std::uint16_t>(base + offset);
      if (probe(port)) return LocalUrl(host, port);
    }
    // A budget of 100 ms gives three passes, at 0, 40 and 80; zero or less gives none.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseBetweenPassesMs));
  }
  return url;
}

std::string WaitForLocalServer(const std::string& url, int budget_ms, const std::string& host) {
  return WaitForLocalServer(url, budget_ms, host, [&host](std::uint16_t port) { return ProbeLocalPort(port, host); });
}
