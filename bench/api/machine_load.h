// The machine's load average, printed beside a benchmark's figures: on a shared machine they mean little
// without it.
#pragma once

// One line: "machine load average WHEN: 1 5 15" (minutes), from /proc/loadavg.
void PrintLoadAverage(const char* when);
