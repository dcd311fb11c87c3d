/*
 * Prefers XDG_DATA_HOME; without a usable one it builds the path from HomeFolder, passing an empty
 * home on as empty.
 */
#include "platform/user_data_folder.h"

#include "platform/home_folder.h"

std::filesystem::path UserDataFolder() {
  if (auto data_home = AbsolutePathFromEnvironment("XDG_DATA_HOME")) return *data_home / "zevaro-fit";
  const std::filesystem::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".local" / "share" / "zevaro-fit";
}
