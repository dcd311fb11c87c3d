/*
 * Runs the desktop's folder chooser as a separate process, waits for it and turns its printed
 * output into a JSON answer.
 */
#include "suite/backup/backup_folder_picker.h"

#include <filesystem>
#include <string>
#include <vector>

#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

TJson PickBackupFolder(const TZevaroManager& manager, const TJson& body) {
  const std::string initial = Trim(TextMember(body, "initialPath"));
  std::vector<std::string> arguments = {
      "--file-selection", "--directory",
      "--title=Choose Backup Folder (Google Drive, OneDrive, Dropbox, USB or PC Folder)"};
  // With an error code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code failure;
  // The trailing "/" makes the chooser open inside the folder rather than select it in its parent.
  if (!initial.empty() && std::filesystem::is_directory(initial, failure)) {
    arguments.push_back("--filename=" + initial + "/");
  }
  std::string chosen;
  const bool picked = manager.RunProcess(kFolderChooserProgram, arguments, chosen, kFolderChooserTimeLimitMs);
  TJson answer = TJson::object();
  // A run that succeeds but prints only white space counts as cancelled, so "path" is never blank.
  if (!picked || Trim(chosen).empty()) {
    answer["ok"] = false;
    answer["cancelled"] = true;
  } else {
    answer["ok"] = true;
    answer["path"] = Trim(chosen);
  }
  return answer;
}
