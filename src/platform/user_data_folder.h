// Where an installed copy of the program keeps the club's data when its own folder is read-only: the XDG
// data folder's "zevaro-fit", as desktop programs on Linux keep theirs.
#pragma once

#include <filesystem>

// "$XDG_DATA_HOME/zevaro-fit" when that variable holds an absolute path, else "$HOME/.local/share/zevaro-fit"
// (the home folder from the account database when HOME is unset). Empty when no home folder can be found.
// The folder is not created here.
std::filesystem::path UserDataFolder();
