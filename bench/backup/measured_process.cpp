/*
 * Starts a child either by forking to run a callable or by spawning a program, and sends both
 * through one reaping routine that collects exit status, peak memory and wall time. A forked child
 * hands its text back through a pipe, which the parent reads to the end before it reaps. A run
 * begins as not ok and only an exit with code 0 changes that, so the early returns all count as
 * failures.
 */
#include "measured_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Reaps pid, filling in ok, the peak and the time since started.
void Reap(pid_t pid, Clock::time_point started, TMeasuredRun& run) {
  int status = 0;
  rusage usage{};
  pid_t reaped = -1;
  // A signal can interrupt the wait with EINTR, which says nothing about the child, so the wait is
  // repeated; any other error ends the loop with no pid reaped.
  do {
    reaped = wait4(pid, &status, 0, &usage);
  } while (reaped < 0 && errno == EINTR);
  run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (reaped != pid) {
    run.report = "the child could not be reaped";
    return;
  }
  run.peak_kib = usage.ru_maxrss;
  // A child ended by a signal has no exit code, so WIFEXITED has to be asked first.
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A pipe may take only part of the text at once: if 4096 of 10000 bytes go through, the next write
// starts at 4096. On an error the rest is dropped and the reader gets a shortened report.
void WriteAll(int fd, const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const ssize_t written = write(fd, text.data() + at, text.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    at += static_cast<std::size_t>(written);
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

TMeasuredRun RunInForkedChild(const std::function<std::string()>& work) {
  TMeasuredRun run;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    run.report = "no pipe for the child's report";
    return run;
  }
  // Whatever is buffered would otherwise be printed twice, once by each process.
  std::fflush(nullptr);
  const auto started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    int code = 0;
    std::string report;
    try {
      report = work();
    } catch (const std::exception& failure) {
      report = failure.what();
      code = 1;
    }
    WriteAll(pipe_fds[1], report);
    std::fflush(nullptr);
    _exit(code);  // the parent's exit handlers and its scratch folder's removal are not the child's
  }
  // The parent must drop its own copy of the write end, or ReadAll would never see end of file and
  // would wait forever.
  close(pipe_fds[1]);
  if (pid < 0) {
    close(pipe_fds[0]);
    run.report = "fork failed";
    return run;
  }
  // Read before reaping, because a pipe holds only so much: a child with a long report would block
  // in its write while the parent waited for it to exit.
  const std::string report = ReadAll(pipe_fds[0]);
  close(pipe_fds[0]);
  Reap(pid, started, run);
  // A reaping failure noted by Reap wins over the child's own text.
  if (run.report.empty()) run.report = report;
  return run;
}

TMeasuredRun RunProgram(const std::vector<std::string>& argv, const std::string& stdout_path) {
  TMeasuredRun run;
  std::vector<char*> args;
  // These pointers borrow from argv, so argv must stay unchanged until the spawn call returns; the
  // null added below ends the list.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdout_path.empty() ? "/dev/null" : stdout_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::fflush(nullptr);
  const auto started = Clock::now();
  pid_t pid = -1;
  // posix_spawnp returns the error number itself instead of setting errno, so anything but 0 means
  // no child exists and there is nothing to reap.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    run.report = "cannot start " + argv[0];
    return run;
  }
  Reap(pid, started, run);
  if (!run.ok && run.report.empty()) run.report = argv[0] + " failed";
  return run;
}

long ParentPeakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
