/*
 * Runs one pass of the update: it fetches the manifest, publishes the version and notes, refreshes
 * the shell script and, for a newer version, downloads the program and stages a script that
 * installs it. The update fields of the manager are the shared state; they are touched under
 * Lock(), which is let go before each network call. The PendingUpdateScript set here is what the
 * manager later takes and launches at the end of the program's shutdown.
 */
#include "suite/services/updates/update_check.h"

#include <exception>
#include <iostream>
#include <mutex>
#include <string>

#include "suite/services/notifications.h"
#include "suite/services/updates/shell_refresh.h"
#include "suite/services/updates/update_files.h"
#include "suite/services/updates/update_manifest.h"
#include "suite/services/updates/update_script.h"
#include "suite/services/updates/verified_download.h"
#include "suite/services/updates/version_compare.h"
#include "suite/services/zevaro_manager.h"

namespace {

using TLockHold = std::lock_guard<std::recursive_mutex>;

void SetStatus(TZevaroManager& manager, const char* status) {
  const TLockHold hold(manager.Lock());
  manager.UpdateStatus = status;
}

// False when an update is staged already (nothing to check), else marks the check as under way.
bool BeginCheck(TZevaroManager& manager) {
  const TLockHold hold(manager.Lock());
  // Both parts are needed: TakePendingUpdateScript empties the path but leaves the status, so the
  // status alone would block later checks.
  if (manager.UpdateStatus == "ready_to_restart" && !manager.PendingUpdateScript.empty()) return false;
  manager.UpdateStatus = "checking";
  return true;
}

}  // namespace

void RunUpdateCheck(TZevaroManager& manager) {
  if (!BeginCheck(manager)) return;

  std::string answer;
  if (!manager.JsonRequest("GET", UpdateManifestUrl(manager), "", answer)) {
    const TLockHold hold(manager.Lock());
    // The lock was free during the request, so a status that another thread set meanwhile is kept.
    if (manager.UpdateStatus == "checking") manager.UpdateStatus = "offline";
    return;
  }
  const auto manifest = ParseUpdateManifest(answer);
  if (!manifest) return;
  {
    const TLockHold hold(manager.Lock());
    manager.LatestVersion = manifest->latest_version;
    manager.ReleaseNotes = manifest->release_notes;
  }
  RefreshShellScript(manager, manifest->live_shell_url, manifest->live_shell_sha256);

  // Equal and older versions both stop here, so an offered "1.9.0" never replaces a running
  // "1.10.0".
  if (CompareVersions(manifest->latest_version, TZevaroManager::SuiteVersion) <= 0) {
    SetStatus(manager, "up_to_date");
    return;
  }
  if (manifest->binary_update_url.empty()) return;

  SetStatus(manager, "downloading");
  const std::filesystem::path binary = UpdateBinaryPath(manager, manifest->latest_version);
  if (!DownloadVerified(manager, manifest->binary_update_url, manifest->binary_sha256, binary)) {
    SetStatus(manager, "up_to_date");
    return;
  }
  try {
    // One hold spans the write and both assignments, so no reader under the lock sees
    // "ready_to_restart" without its script. If the write throws, neither field has changed.
    const TLockHold hold(manager.Lock());
    manager.PendingUpdateScript = WriteUpdateScript(manager, binary, manifest->latest_version);
    manager.UpdateStatus = "ready_to_restart";
  } catch (const std::exception& error) {
    // The verified file stays; the next cycle tries to stage it again.
    std::cerr << "suite updates: cannot stage " << binary.string() << ": " << error.what() << "\n";
    SetStatus(manager, "up_to_date");
    return;
  }
  Notify(manager, manager.AppName() + " Update Ready (v" + manifest->latest_version + ")",
         "Verified update downloaded in background. Restart anytime to apply.", false, "update");
}
