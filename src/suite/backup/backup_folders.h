// The backup files in a backup folder: listing them for the backup screen, pruning the oldest of this
// application's, and telling whether a path names one of them. A folder that does not exist holds none.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"

inline constexpr const char* kBackupExtension = ".zvrbkp";

// True for a name of the form slug + "_" ... + ".zvrbkp", in any letter case.
bool IsBackupFileOf(std::string_view file_name, std::string_view app_slug);

// Deletes the oldest of the application's backup files (by name, which carries the time) until keep remain.
// Nothing happens when keep is below 2 or the folder is blank or missing; files of other applications and
// a deletion that fails are left alone.
void PruneBackups(const std::string& folder, const std::string& app_slug, int keep);

// Appends one object per ".zvrbkp" file of the folder (any application), newest name first: "fileName",
// "fullPath", "location" (the label), "matchesApp", "modifiedAt" (local time, empty when unknown),
// "sizeBytes".
void ListBackups(const std::string& folder, const std::string& label, const std::string& app_slug, TJson& list);

// Whether the two name the same folder once made absolute and normalised (the second folder may be the
// device folder written another way).
bool SameFolder(const std::string& a, const std::string& b);

// True when path, with every link resolved, names an entry directly inside the folder (also resolved):
// what a request may restore from or download, so that no name or link reaches a file elsewhere on the PC.
// The entry itself need not exist.
bool IsDirectlyInFolder(const std::filesystem::path& path, const std::string& folder);
