// Whether the program runs as a pure local server, without any window or browser.
#pragma once

#include <optional>
#include <string>
#include <vector>

// True for "--headless", "--headless-server" and "--server-only", compared after trimming blanks and
// lower-casing ("--headless=1" is not one of them).
bool IsHeadlessSwitch(const std::string& arg);

// True when any argument (program path excluded) is a headless switch, or else when the value of the
// ZEVARO_HEADLESS variable is exactly "1" (no trimming).
bool IsHeadlessLaunch(const std::vector<std::string>& args, const std::optional<std::string>& headless_variable);
// As above with the variable read from the environment, its name matched without regard to case.
bool IsHeadlessLaunch(const std::vector<std::string>& args);
