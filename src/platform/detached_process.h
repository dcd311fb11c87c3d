// Starting a helper program that outlives nothing of ours: not waited for, reaped in the background.
#pragma once

#include <string>
#include <vector>

// Starts argv[0] (looked up on PATH) with the given arguments, passed as an argument vector and never
// through a shell. The child runs in a session of its own, with default signal handling and without any
// of this process's descriptors beyond standard input, output and error, so it never holds our listening
// socket or database open. Returns false when it could not be started.
bool StartDetachedProcess(const std::vector<std::string>& argv);
