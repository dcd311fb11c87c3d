// One TCP connection attempt to a port of this machine, to learn whether a server listens there.
#pragma once

#include <cstdint>
#include <string>

// True exactly when a connection to host:port (an IPv4 literal of this machine) was accepted; the
// connection is closed at once. A socket that cannot be created, or a host that is not an IPv4 literal,
// counts as false.
bool ProbeLocalPort(std::uint16_t port, const std::string& host = "127.0.0.1");
