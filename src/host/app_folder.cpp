/*
 * Picks the folders the program runs with and builds the data paths inside them.
 * ResolveRuntimeFolders gathers the facts from the system and ChooseRuntimeFolders decides from
 * its arguments.
 */
#include "host/app_folder.h"

#include <system_error>

#include "platform/executable_path.h"
#include "platform/folder_access.h"
#include "platform/user_data_folder.h"

namespace fs = std::filesystem;

namespace {

// The path builders below append by plain concatenation, so the slash must be there: "/srv/./gym"
// becomes "/srv/gym/".
std::string WithTrailingSlash(const fs::path& folder) {
  std::string text = folder.lexically_normal().string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

fs::path OwnFolder() {
  const fs::path executable = ExecutablePath();
  if (!executable.empty()) return executable.parent_path();
  std::error_code error;
  return fs::current_path(error);
}

}  // namespace

// An override serves as both folders. Otherwise the program's folder is both, unless it is not
// writable and a user folder is known; then only the first moves there.
TRuntimeFolders ChooseRuntimeFolders(const std::string& override_dir, const fs::path& program_dir,
                                     bool program_dir_writable, const fs::path& user_data_dir) {
  if (!override_dir.empty()) {
    std::error_code error;
    const std::string folder = WithTrailingSlash(fs::absolute(override_dir, error));
    return {folder, folder};
  }
  const std::string own = WithTrailingSlash(program_dir);
  if (program_dir_writable || user_data_dir.empty()) return {own, own};
  return {WithTrailingSlash(user_data_dir), own};
}

TRuntimeFolders ResolveRuntimeFolders(const std::string& override_dir) {
  // With an override the other arguments go unread, so nothing is probed.
  if (!override_dir.empty()) return ChooseRuntimeFolders(override_dir, {}, true, {});
  const fs::path own = OwnFolder();
  return ChooseRuntimeFolders(override_dir, own, IsWritableFolder(own), UserDataFolder());
}

std::string DatabasePathIn(const std::string& app_dir) { return app_dir + "data/gym_fit.sqlite3"; }

std::string DataLockPathIn(const std::string& app_dir) { return app_dir + "data/.zevaro.lock"; }

// A missing folder leaves the working directory unchanged, without an error.
void EnterAppDir(const std::string& app_dir) {
  std::error_code error;
  if (fs::is_directory(app_dir, error)) fs::current_path(app_dir, error);
}
