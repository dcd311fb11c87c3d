/*
 * Runs an Xvfb process for the lifetime of one object. The constructor spawns the server and reads
 * the display number it reports through a pipe, which also serves as the sign that it is up. On
 * failure the name stays empty and the error text is set; the destructor ends and reaps the
 * server.
 */
#include "desktop/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

constexpr int kDisplayNumberDescriptor = 3;
// A busy machine may take a while to start the server; it is a wait, not a measure.
constexpr int kStartBudgetMs = 30000;

}  // namespace

TVirtualDisplay::TVirtualDisplay() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    error_ = "no pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Both pipe ends close on exec; the duplicate made here does not, so it is the one the server
  // inherits.
  posix_spawn_file_actions_adddup2(&actions, ends[1], kDisplayNumberDescriptor);
  // -displayfd lets the server pick a display number nobody else on the machine uses.
  std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(kDisplayNumberDescriptor), "-screen", "0",
                                "1600x1000x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a server that dies early shows up as end of file instead
  // of using up the whole wait.
  close(ends[1]);
  if (failed != 0) {
    close(ends[0]);
    // Keeps the destructor from signalling: kill with -1 would reach every process the user may
    // signal.
    pid_ = -1;
    error_ = "cannot start Xvfb (install the xvfb package: scripts/setup.sh)";
    return;
  }
  std::string number;
  for (;;) {
    pollfd readable{ends[0], POLLIN, 0};
    if (poll(&readable, 1, kStartBudgetMs) <= 0) break;
    char c = 0;
    const ssize_t got = read(ends[0], &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') break;
    number += c;
  }
  close(ends[0]);
  if (number.empty()) {
    error_ = "Xvfb named no display";
    return;
  }
  // A server that writes "7" and a newline becomes ":7".
  name_ = ":" + number;
}

TVirtualDisplay::~TVirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

// Built once, on first use; a failed start is kept too and not tried again.
const TVirtualDisplay& SharedDisplay() {
  static const TVirtualDisplay display;
  return display;
}
