/*
 * Walks the interface addresses and keeps the first IPv4 one whose text starts with an accepted
 * prefix.
 */
#include "platform/lan_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <string_view>

std::optional<std::string> FirstPrivateIpv4Address() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return std::nullopt;
  std::optional<std::string> found;
  for (const ifaddrs* entry = interfaces; entry != nullptr && !found; entry = entry->ifa_next) {
    // An interface without an address has a null ifa_addr.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) continue;
    const std::string_view candidate(text);
    for (std::string_view prefix : {"192.168.", "10.", "172."}) {
      if (candidate.substr(0, prefix.size()) == prefix) {
        found = std::string(candidate);
        break;
      }
    }
  }
  // A match ends the loop rather than returning, so the list is freed either way.
  freeifaddrs(interfaces);
  return found;
}
