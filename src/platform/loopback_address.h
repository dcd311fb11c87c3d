// Whether a peer's IP address is this machine's own loopback, the one way to tell the front-desk PC's own
// browser from another device on the club's network.
#pragma once

#include <string_view>

// True for 127.0.0.0/8, ::1 and IPv4-mapped 127.x.x.x (::ffff:127.0.0.1), in any spelling the address
// parser accepts. Empty, malformed or any other address is false.
bool IsLoopbackAddress(std::string_view address);
