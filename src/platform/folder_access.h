// Whether this process may create files in a folder, asked of the system rather than found out by a failing
// write halfway through start-up.
#pragma once

#include <filesystem>

// True when the folder exists and the process, with its effective user and groups, may create and remove
// entries in it. The system's answer counts, so a read-only mount answers false as well.
bool IsWritableFolder(const std::filesystem::path& folder);
