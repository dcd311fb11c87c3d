/*
 * Takes HOME first and the account entry of the real user id second; either must give an absolute
 * path.
 */
#include "platform/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/environment.h"

std::optional<std::filesystem::path> AbsolutePathFromEnvironment(const char* name) {
  const std::optional<std::string> value = EnvironmentValue(name);
  if (!value || value->empty()) return std::nullopt;
  std::filesystem::path path(*value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsolutePathFromEnvironment("HOME")) return *home;
  // The reentrant form: request threads may ask at the same time.
  passwd entry{};
  passwd* account = nullptr;
  std::vector<char> buffer(16384);
  // A user without an entry is no error to getpwuid_r: it returns 0 and leaves account null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &account) != 0 || account == nullptr ||
      account->pw_dir == nullptr || account->pw_dir[0] != '/') {
    return {};
  }
  // pw_dir points into buffer, so it is copied into the returned path before buffer goes.
  return account->pw_dir;
}
