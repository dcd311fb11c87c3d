// Serving without a window: the server answers on its own threads while the main thread only waits.
#pragma once

#include <string>

// Writes "[ZevaroCode] Local engine listening at " + url to standard output, then sleeps for good; the
// process ends through a shutdown signal or from outside.
[[noreturn]] void ServeHeadless(const std::string& url);
