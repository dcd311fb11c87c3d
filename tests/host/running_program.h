// Test helper: the real zevaro-fit executable started as a child process, its output captured in files, so
// tests can read what it prints, talk to its server and signal it like an operator would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct TProgramLaunch {
  std::vector<std::string> args;
  // "NAME=value" entries added to (or replacing in) the test's own environment. The display variables and
  // ZEVARO_HEADLESS (in any spelling) are always removed first, so only what a test sets here counts.
  std::vector<std::string> environment;
  // A folder put in front of PATH, for stand-ins of helper programs such as xdg-open.
  std::string path_prefix;
  // The program to start, looked up on PATH when it has no "/"; the zevaro-fit of this build when empty.
  std::string executable;
};

class TRunningProgram {
 public:
  // Starts the executable; its standard output and error go to files in output_dir.
  TRunningProgram(const TProgramLaunch& launch, const std::filesystem::path& output_dir);
  // Kills the program if it still runs.
  ~TRunningProgram();
  TRunningProgram(const TRunningProgram&) = delete;
  TRunningProgram& operator=(const TRunningProgram&) = delete;

  // The first line of standard output that starts with prefix, waiting up to timeout for it.
  std::optional<std::string> WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout);
  void Signal(int signal_number);
  // The exit code once the program has ended by itself within timeout; nothing if it still runs or was
  // ended by a signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  std::string Stdout() const;
  std::string Stderr() const;

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int wait_status_ = 0;
  std::filesystem::path stdout_path_;
  std::filesystem::path stderr_path_;
};

// The address at the end of a line such as "... listening at http://127.0.0.1:19027/"; empty when none.
std::string UrlIn(const std::string& line);
