// Where this user's own settings of the program live, apart from any one program folder: the XDG
// configuration folder's "zevaro", as desktop programs on Linux keep theirs.
#pragma once

#include <filesystem>

// "$XDG_CONFIG_HOME/zevaro" when that variable holds an absolute path, else "$HOME/.config/zevaro" (the home
// folder from the account database when HOME is unset). Empty when no home folder can be found. The folder
// is not created here.
std::filesystem::path UserConfigFolder();
