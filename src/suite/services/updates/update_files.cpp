/*
 * Computes the paths of update files from the manager's folders and the version text, without
 * creating anything on disk.
 */
#include "suite/services/updates/update_files.h"

#include <string>

#include "suite/services/zevaro_manager.h"

namespace {

bool FileNameSafe(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
         c == '+';
}

}  // namespace

std::filesystem::path UpdateBinaryPath(const TZevaroManager& manager, std::string_view version) {
  std::string safe_version(version);
  for (char& c : safe_version) {
    // Dots survive but separators do not: "1.2/../x" becomes "1.2_.._x", a single file name.
    if (!FileNameSafe(c)) c = '_';
  }
  return manager.UpdatesFolder() /
         (manager.AppSlug() + "_" + safe_version + "_" + TZevaroManager::PlatformName + ".bin");
}

std::filesystem::path UpdateScriptPath(const TZevaroManager& manager) {
  return manager.UpdatesFolder() / "apply_update.sh";
}

std::filesystem::path ShellScriptDownloadPath(const TZevaroManager& manager) {
  // Kept apart from the folder in ShellScriptPath, so a half-written download never overwrites the
  // served script.
  return manager.UpdatesFolder() / "zevaro-shell.tmp.js";
}

std::filesystem::path ShellScriptPath(const TZevaroManager& manager) {
  return manager.UiFolder() / "zevaro-shell.js";
}
