// Running a helper program to completion and collecting what it printed, within a time limit.
#pragma once

#include <string>
#include <vector>

struct TChildProcessResult {
  bool started = false;    // false when the program could not be started at all
  bool timed_out = false;  // the time limit passed and the child was killed
  int exit_code = -1;      // the child's exit status; -1 when it did not exit normally
  std::string output;      // standard output and standard error, interleaved as written
};

// Starts argv[0] (looked up on PATH) with the given arguments as an argument vector, never through a shell,
// so no argument is ever reinterpreted. Standard input reads nothing. When time_limit_ms is above 0 and the
// child is still running after that long, the child and everything it started in its process group are
// killed; what they printed until then is kept.
TChildProcessResult RunChildProcess(const std::vector<std::string>& argv, int time_limit_ms);
