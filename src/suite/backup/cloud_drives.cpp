/*
 * Looks for synced cloud-drive folders and offers a backup subfolder in each. Candidates lists
 * likely places from the home folder and the environment, and DetectCloudDrives keeps those that
 * exist, without creating anything.
 */
#include "suite/backup/cloud_drives.h"

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "suite/services/zevaro_manager.h"

namespace {

struct TCandidate {
  std::string name;
  std::string folder;
};

// An unset variable becomes an empty text, since a std::string must not be built from a null
// pointer.
std::string Environment(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

// Turns "/home/ana//" into "/home/ana" but leaves a lone "/" as it is.
std::string WithoutTrailingSeparators(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Where the desktop clients of the common cloud drives keep their synced folder on Linux; the two OneDrive
// variables are those the OneDrive clients set.
std::vector<TCandidate> Candidates() {
  const std::string home = WithoutTrailingSeparators(Trim(Environment("HOME")));
  std::vector<TCandidate> candidates;
  const auto in_home = [&](const char* name, const char* folder) {
    // With HOME blank, these entries would point at folders directly under "/", so they are left
    // out.
    if (!home.empty()) candidates.push_back({name, home + "/" + folder});
  };
  in_home("Google Drive", "Google Drive");
  in_home("Google Drive", "My Drive");
  candidates.push_back({"OneDrive", Environment("OneDrive")});
  candidates.push_back({"OneDrive (Work)", Environment("OneDriveCommercial")});
  in_home("OneDrive", "OneDrive");
  in_home("Dropbox", "Dropbox");
  in_home("iCloud Drive", "iCloudDrive");
  in_home("Nextcloud", "Nextcloud");
  in_home("pCloud Drive", "pCloudDrive");
  return candidates;
}

}  // namespace

TJson DetectCloudDrives(const TZevaroManager& manager) {
  TJson drives = TJson::array();
  std::set<std::string> taken;
  for (const TCandidate& candidate : Candidates()) {
    const std::string root = WithoutTrailingSeparators(Trim(candidate.folder));
    std::error_code failure;
    // The error_code form makes an unreadable path count as absent instead of throwing.
    if (root.empty() || !std::filesystem::is_directory(root, failure)) continue;
    // Paths differing only in ASCII case count as one folder, and the earlier candidate keeps its
    // name.
    if (!taken.insert(AsciiLower(root)).second) continue;
    TJson drive = TJson::object();
    drive["name"] = candidate.name;
    drive["path"] = root + "/Zevaro Backups/" + manager.AppSlug();
    drive["root"] = root;
    drives.push_back(std::move(drive));
  }
  return drives;
}
