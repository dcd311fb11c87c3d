// Where the running program's executable file lies, so its runtime folders can be found beside it.
#pragma once

#include <filesystem>

// Absolute path of the running executable (symbolic links resolved); empty when the system cannot tell.
std::filesystem::path ExecutablePath();
