/*
 * Reads the first three fields as text; if the file cannot be opened, they print empty.
 */
#include "machine_load.h"

#include <cstdio>
#include <fstream>
#include <string>

void PrintLoadAverage(const char* when) {
  std::ifstream loadavg("/proc/loadavg");
  std::string one, five, fifteen;
  loadavg >> one >> five >> fifteen;
  std::printf("machine load average %s: %s %s %s\n", when, one.c_str(), five.c_str(), fifteen.c_str());
}
