/*
 * Compares the served script's digest with the published one and, when they differ, downloads to a
 * separate path, then copies the verified file into place. The manager's lock is held only for the
 * copy, not during the download.
 */
#include "suite/services/updates/shell_refresh.h"

#include <iostream>
#include <mutex>
#include <system_error>

#include "suite/services/updates/file_sha256.h"
#include "suite/services/updates/update_files.h"
#include "suite/services/updates/verified_download.h"
#include "suite/services/zevaro_manager.h"

void RefreshShellScript(TZevaroManager& manager, const std::string& url, const std::string& expected_sha256) {
  if (url.empty() || expected_sha256.empty()) return;
  const std::filesystem::path served = ShellScriptPath(manager);
  // A script that is missing or unreadable has an empty digest, which cannot equal the expected
  // one, so it is fetched too.
  if (FileSha256(served) == expected_sha256) return;

  const std::filesystem::path download = ShellScriptDownloadPath(manager);
  if (!DownloadVerified(manager, url, expected_sha256, download)) return;
  {
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    std::error_code error;
    std::filesystem::create_directories(served.parent_path(), error);
    if (!error) {
      std::filesystem::copy_file(download, served, std::filesystem::copy_options::overwrite_existing, error);
    }
    if (error) std::cerr << "suite updates: cannot replace " << served.string() << ": " << error.message() << "\n";
  }
  // A separate error code keeps a failed removal from throwing; the script is already in place or
  // its failure reported.
  std::error_code ignored;
  std::filesystem::remove(download, ignored);
}
