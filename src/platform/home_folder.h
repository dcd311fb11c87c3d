// The user's home folder and the absolute folders the XDG rules let the environment name, the base of every
// per-user folder the program keeps apart from its installation.
#pragma once

#include <filesystem>
#include <optional>

// The value of the variable when it holds an absolute path. A relative or empty value counts as unset, as
// the XDG rules ask: it would name a different folder in every working directory.
std::optional<std::filesystem::path> AbsolutePathFromEnvironment(const char* name);

// HOME when it is absolute, else the home folder of the account database; empty when neither names one.
std::filesystem::path HomeFolder();
