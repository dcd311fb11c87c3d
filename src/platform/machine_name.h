// This computer's name on the network, as browsers on it may address the server.
#pragma once

#include <string>

// The host name, or empty when it cannot be read.
std::string ReadMachineName();
