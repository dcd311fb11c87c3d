/*
 * Reads the link /proc/self/exe, which Linux points at the running program.
 */
#include "platform/executable_path.h"

#include <system_error>

std::filesystem::path ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return path;
}
