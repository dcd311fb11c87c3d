// This machine's address on the club's local network, for phones and other desks to reach the server.
#pragma once

#include <optional>
#include <string>

// The first IPv4 address of an interface that begins with "192.168.", "10." or "172."; nothing when there is
// none. Every "172." address counts, not only the private 172.16/12 block, so that unusual club networks work.
std::optional<std::string> FirstPrivateIpv4Address();
