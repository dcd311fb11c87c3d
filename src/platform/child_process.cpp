#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

constexpr int kPollMs = 25;
constexpr std::size_t kChunk = 4096;

class TPipe {
 public:
  TPipe() { ok_ = pipe2(ends_, O_CLOEXEC) == 0; }
  ~TPipe() {
    CloseWriteEnd();
    if (ok_) close(ends_[0]);
  }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;

  bool Ok() const { return ok_; }
  int ReadEnd() const { return ends_[0]; }
  int WriteEnd() const { return ends_[1]; }
  void CloseWriteEnd() {
    if (ok_ && ends_[1] >= 0) {
      close(ends_[1]);
      ends_[1] = -1;
    }
  }

 private:
  int ends_[2] = {-1, -1};
  bool ok_ = false;
};

class TSpawnOptions {
 public:
  TSpawnOptions() {
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
  }
  ~TSpawnOptions() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  TSpawnOptions(const TSpawnOptions&) = delete;
  TSpawnOptions& operator=(const TSpawnOptions&) = delete;

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
};

// Reads whatever the pipe holds right now; false once the writers are gone.
bool DrainAvailable(int fd, std::string& output) {
  char buffer[kChunk];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
      output.append(buffer, static_cast<std::size_t>(count));
      continue;
    }
    if (count == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

int WaitForExit(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TChildProcessResult RunChildProcess(const std::vector<std::string>& argv, int time_limit_ms) {
  TChildProcessResult result;
  if (argv.empty()) return result;
  TPipe pipe;
  if (!pipe.Ok()) return result;

  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  TSpawnOptions options;
  posix_spawn_file_actions_addopen(&options.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&options.actions, pipe.WriteEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&options.actions, pipe.WriteEnd(), STDERR_FILENO);
  // The child must not hold our listening socket or database open.
  posix_spawn_file_actions_addclosefrom_np(&options.actions, 3);
  // Blocked shutdown signals and an ignored SIGPIPE are this process's business, not the child's.
  sigset_t no_signals;
  sigemptyset(&no_signals);
  posix_spawnattr_setsigmask(&options.attributes, &no_signals);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&options.attributes, &defaults);
  // A process group of its own lets a time-out kill the grandchildren too; otherwise one of them could keep
  // the pipe open and the final read would wait for it.
  posix_spawnattr_setpgroup(&options.attributes, 0);
  posix_spawnattr_setflags(&options.attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t child = 0;
  if (posix_spawnp(&child, arguments[0], &options.actions, &options.attributes, arguments.data(), environ) != 0) {
    return result;
  }
  result.started = true;
  pipe.CloseWriteEnd();
  fcntl(pipe.ReadEnd(), F_SETFL, fcntl(pipe.ReadEnd(), F_GETFL) | O_NONBLOCK);

  const auto started_at = std::chrono::steady_clock::now();
  bool pipe_open = true;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (time_limit_ms > 0 && std::chrono::steady_clock::now() - started_at > std::chrono::milliseconds(time_limit_ms)) {
      kill(-child, SIGKILL);
      WaitForExit(child);
      result.timed_out = true;
      break;
    }
    if (pipe_open) {
      pollfd readable{pipe.ReadEnd(), POLLIN, 0};
      poll(&readable, 1, kPollMs);
      pipe_open = DrainAvailable(pipe.ReadEnd(), result.output);
    } else {
      poll(nullptr, 0, kPollMs);
    }
  }
  // Whatever is already in the pipe; a grandchild that outlives its parent is not waited for.
  if (pipe_open) DrainAvailable(pipe.ReadEnd(), result.output);
  return result;
}
