// The program's runtime folders: "AppDir", where data/, backups/ and updates/ lie, and the folder its own
// read-only files come from (ui/, the web-view library, the icons), and the database path inside AppDir.
#pragma once

#include <filesystem>
#include <string>

struct TRuntimeFolders {
  // Where the program writes: data/, backups/, updates/. Absolute, ending in "/".
  std::string app_dir;
  // Where the program reads its own files: ui/, the web-view library, the icons. Absolute, ending in "/".
  std::string program_dir;
};

// The choice itself, from what the system said. With an override (relative to the current folder) both
// folders are the override. Otherwise both are the program's own folder while it is writable (a build
// folder or a copied installation), and an installed package, whose folder the user cannot write to, keeps
// its data in user_data_dir and reads its own files where it is installed. Without a user data folder the
// program's folder is used all the same, and the first write there reports the problem.
TRuntimeFolders ChooseRuntimeFolders(const std::string& override_dir, const std::filesystem::path& program_dir,
                                     bool program_dir_writable, const std::filesystem::path& user_data_dir);
// As above for this process: the folder of the running executable (else the current folder) and the
// user's XDG data folder.
TRuntimeFolders ResolveRuntimeFolders(const std::string& override_dir);

// app_dir + "data/gym_fit.sqlite3"; the store creates the folder and file when they are missing.
std::string DatabasePathIn(const std::string& app_dir);
// app_dir + "data/.zevaro.lock": the file a running copy locks so that no second copy opens the same data.
std::string DataLockPathIn(const std::string& app_dir);

// Makes the runtime folder the working folder when it exists, so relative paths used by the program and the
// helpers it starts resolve inside the installation, whatever folder it was started from.
void EnterAppDir(const std::string& app_dir);
