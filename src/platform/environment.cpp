/*
 * Asks getenv for the exact name and scans environ only when that finds nothing.
 */
#include "platform/environment.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // A variable set to nothing gives an empty string, not nullopt.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> EnvironmentValueAnyCase(const std::string& name) {
  if (auto exact = EnvironmentValue(name)) return exact;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    const auto length = static_cast<std::size_t>(equals - *entry);
    // The length check keeps "PATH" from matching "PATHEXT"; among several spellings the first in
    // environ wins.
    if (length == name.size() && strncasecmp(*entry, name.c_str(), length) == 0) return std::string(equals + 1);
  }
  return std::nullopt;
}
