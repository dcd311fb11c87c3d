/*
 * Tries XDG_CONFIG_HOME first and asks for the home folder only when that gives no absolute path.
 */
#include "platform/user_config_folder.h"

#include "platform/home_folder.h"

std::filesystem::path UserConfigFolder() {
  if (auto config_home = AbsolutePathFromEnvironment("XDG_CONFIG_HOME")) return *config_home / "zevaro";
  const std::filesystem::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".config" / "zevaro";
}
