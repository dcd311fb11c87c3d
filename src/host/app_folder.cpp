#include "host/app_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/executable_path.h"

namespace fs = std::filesystem;

namespace {

std::string WithTrailingSlash(const fs::path& folder) {
  std::string text = folder.lexically_normal().string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace

std::string ResolveAppDir(const std::string& override_dir) {
  std::error_code error;
  if (!override_dir.empty()) return WithTrailingSlash(fs::absolute(override_dir, error));
  const fs::path executable = ExecutablePath();
  if (!executable.empty()) return WithTrailingSlash(executable.parent_path());
  return WithTrailingSlash(fs::current_path(error));
}

std::string DatabasePathIn(const std::string& app_dir) { return app_dir + "data/gym_fit.sqlite3"; }

std::string DataLockPathIn(const std::string& app_dir) { return app_dir + "data/.zevaro.lock"; }

void EnterAppDir(const std::string& app_dir) {
  std::error_code error;
  if (fs::is_directory(app_dir, error)) fs::current_path(app_dir, error);
}
