// SIGINT and SIGTERM as a request for the orderly shutdown: kept from interrupting any thread and handed to
// one watcher thread instead, so the shutdown runs as ordinary code rather than inside a signal handler.
#pragma once

#include <functional>

// Blocks SIGINT and SIGTERM in the calling thread, and so in every thread started after it, and ignores
// SIGPIPE, so a client that hangs up in the middle of a reply cannot end the server. Call first in main,
// before any thread exists.
void BlockShutdownSignals();
// Starts a detached thread that waits for SIGINT or SIGTERM and calls on_signal with the signal's number,
// for each one that arrives. on_signal is expected to end the process.
void WatchShutdownSignals(std::function<void(int)> on_signal);
// Asks this process for the orderly shutdown by sending it SIGTERM, so that the watcher started by
// WatchShutdownSignals runs it exactly as for an operator's signal. Returns at once; the caller's thread
// goes on until the shutdown stops it.
void RequestOrderlyShutdown();
