// Opening a web address in the user's default browser through the desktop's opener.
#pragma once

#include <string>

// Hands the address to xdg-open as a single argument and returns without waiting for it; false when
// xdg-open could not be started.
bool OpenWithDesktop(const std::string& address);
