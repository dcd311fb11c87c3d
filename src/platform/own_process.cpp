/*
 * Asks the system for the process id and arguments, so callers need no argv from main.
 */
#include "platform/own_process.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

long OwnProcessId() { return static_cast<long>(getpid()); }

std::vector<std::string> OwnArguments() {
  // NUL-separated and NUL-terminated, program name first; an argument may itself be empty.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  // For "prog\0-a\0" the pieces start at 0 and 5; start then becomes 8, the size, and no empty
  // extra argument is added.
  while (start < text.size()) {
    const std::size_t end = text.find('\0', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    arguments.emplace_back(text, start, stop - start);
    start = stop + 1;
  }
  // The list is empty when the file could not be read.
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}
