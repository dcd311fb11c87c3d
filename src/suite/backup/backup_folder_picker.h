// The desktop's folder chooser, opened from the backup screen to pick the device or second folder.
#pragma once

#include "suite/services/json_data_file.h"

class TZevaroManager;

// The program that shows the chooser, looked up on PATH, and how long the user may take.
inline constexpr const char* kFolderChooserProgram = "zenity";
inline constexpr int kFolderChooserTimeLimitMs = 120000;

// Opens the chooser at the body's "initialPath" when that is an existing folder. {"ok":true,"path":...}
// with the chosen folder, or {"ok":false,"cancelled":true} when the chooser is missing, fails, times out or
// is cancelled.
TJson PickBackupFolder(const TZevaroManager& manager, const TJson& body);
