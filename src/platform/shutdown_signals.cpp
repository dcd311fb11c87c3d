/*
 * Blocks the shutdown signals so that they stay pending until the watcher's sigwait takes them,
 * which is why the block must come before the watcher starts.
 */
#include "platform/shutdown_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace {

sigset_t ShutdownSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void BlockShutdownSignals() {
  const sigset_t set = ShutdownSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

void WatchShutdownSignals(std::function<void(int)> on_signal) {
  std::thread([on_signal = std::move(on_signal)] {
    const sigset_t set = ShutdownSignalSet();
    for (;;) {
      int signal_number = 0;
      if (sigwait(&set, &signal_number) == 0) on_signal(signal_number);
    }
  }).detach();
}

// Sent to the process, not with raise, which would leave it pending on the calling thread alone.
void RequestOrderlyShutdown() { kill(getpid(), SIGTERM); }
