// Starting a staged update script.
#pragma once

#include <string>

// Starts "sh script" detached, without waiting, when the script exists. Call it only once the program has
// stopped serving and closed its database: the script replaces the executable as soon as this process is
// gone, and the new version opens the same data folder.
void LaunchUpdateScript(const std::string& script);
