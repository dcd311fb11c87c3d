// The program's runtime folder ("AppDir"): where data/, backups/, updates/ and ui/ lie, and the database
// path inside it.
#pragma once

#include <string>

// The runtime folder as an absolute path ending in "/": the override (relative to the current folder) when
// one is given, else the folder of the running executable, else the current folder.
std::string ResolveAppDir(const std::string& override_dir);

// app_dir + "data/gym_fit.sqlite3"; the store creates the folder and file when they are missing.
std::string DatabasePathIn(const std::string& app_dir);
// app_dir + "data/.zevaro.lock": the file a running copy locks so that no second copy opens the same data.
std::string DataLockPathIn(const std::string& app_dir);

// Makes the runtime folder the working folder when it exists, so relative paths used by the program and the
// helpers it starts resolve inside the installation, whatever folder it was started from.
void EnterAppDir(const std::string& app_dir);
