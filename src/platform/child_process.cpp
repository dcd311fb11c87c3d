/*
 * Spawns the program with both output streams on one pipe, then loops until it exits or its time
 * is up. Each round asks for the exit without blocking, checks the limit, and waits briefly for
 * output and drains it, so the child does not stay stuck on a full pipe. A last read after the
 * loop collects what was printed just before the end.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/spawn_options.h"

namespace {

// The longest one poll waits before the exit and the time limit are looked at again.
constexpr int kPollMs = 25;
constexpr std::size_t kChunk = 4096;

class TPipe {
 public:
  // Close-on-exec keeps both ends out of programs other threads start meanwhile; the copies dup2
  // makes for the child do not carry the flag.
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
    // The -1 stops the destructor from closing the same number again, which by then may belong to
    // another open file.
    if (ok_ && ends_[1] >= 0) {
      close(ends_[1]);
      ends_[1] = -1;
    }
  }

 private:
  int ends_[2] = {-1, -1};
  bool ok_ = false;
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
    // An empty non-blocking pipe still has writers; any other read error is treated like a closed
    // pipe.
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

  TSpawnOptions options;
  posix_spawn_file_actions_addopen(&options.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&options.actions, pipe.WriteEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&options.actions, pipe.WriteEnd(), STDERR_FILENO);
  options.CloseInheritedDescriptors();
  // A process group of its own lets a time-out kill the grandchildren too; otherwise one of them could keep
  // the pipe open and the final read would wait for it.
  posix_spawnattr_setpgroup(&options.attributes, 0);
  options.AddFlags(POSIX_SPAWN_SETPGROUP);

  const pid_t child = options.Spawn(argv);
  if (child < 0) return result;
  result.started = true;
  // While this process held a write end, the pipe could not report end of file.
  pipe.CloseWriteEnd();
  // Without O_NONBLOCK the read that follows the last available byte would block, and the time
  // limit would not be checked.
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
    // The child can no longer be waited for, so exit_code keeps its -1.
    if (done < 0 && errno != EINTR) break;
    if (time_limit_ms > 0 && std::chrono::steady_clock::now() - started_at > std::chrono::milliseconds(time_limit_ms)) {
      // The negative id addresses the whole group, whose id is the child's own. The child has not
      // been reaped yet, so that id cannot have passed to another process.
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
      // A plain sleep: polling a pipe whose writers are gone returns at once and would turn the
      // loop into a busy one.
      poll(nullptr, 0, kPollMs);
    }
  }
  // Whatever is already in the pipe; a grandchild that outlives its parent is not waited for.
  if (pipe_open) DrainAvailable(pipe.ReadEnd(), result.output);
  return result;
}
