#include "platform/user_config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace {

// A relative value is ignored, as the XDG rules ask: it would name a different folder in every working
// directory.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
  const std::optional<std::string> value = EnvironmentValue(name);
  if (!value || value->empty()) return std::nullopt;
  std::filesystem::path path(*value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home;
  // The reentrant form: request threads may ask at the same time.
  passwd entry{};
  passwd* account = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &account) != 0 || account == nullptr ||
      account->pw_dir == nullptr || account->pw_dir[0] != '/') {
    return {};
  }
  return account->pw_dir;
}

}  // namespace

std::filesystem::path UserConfigFolder() {
  if (auto config_home = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) return *config_home / "zevaro";
  const std::filesystem::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".config" / "zevaro";
}
