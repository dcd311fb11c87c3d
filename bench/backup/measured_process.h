// Work measured in a process of its own, so that its peak memory is its own: the kernel's high-water mark
// of the child's resident set (ru_maxrss from wait4) and the wall time from start to reaped.
//
// Linux starts a child's high-water mark at what it inherits: the pages a forked child shares with its
// parent count as resident, and exec keeps the larger of the old and new marks. Start children from a
// process that is still small (ParentPeakKib says how small), and before it starts threads, since a forked
// child of a threaded process may only call async-signal-safe functions.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TMeasuredRun {
  bool ok = false;      // the child exited with code 0
  double seconds = 0;   // wall time from the start of the child until it was reaped
  long peak_kib = 0;    // ru_maxrss of the child
  std::string report;   // what a forked child's work returned, or why it failed
};

// Runs work in a forked child and reaps it. What work returns comes back as report; an exception thrown
// by work fails the run, its message becoming the report.
TMeasuredRun RunInForkedChild(const std::function<std::string()>& work);

// Runs the program (looked up on PATH) with the argument vector, never through a shell; its standard
// output goes to stdout_path when one is given and is discarded otherwise.
TMeasuredRun RunProgram(const std::vector<std::string>& argv, const std::string& stdout_path = "");

// This process's own high-water mark so far.
long ParentPeakKib();
