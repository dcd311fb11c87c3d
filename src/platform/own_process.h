// What a helper that replaces this program needs to know about the running process: its id, to wait until
// it has exited, and the arguments it was started with, to start the replacement the same way.
#pragma once

#include <string>
#include <vector>

// The id of this process.
long OwnProcessId();
// The command-line arguments after the program name, as the system recorded them at start; empty when the
// system cannot tell.
std::vector<std::string> OwnArguments();
