// The icon handed to the web-view window, looked up among the program's files.
#pragma once

#include <string>

// folder ends in "/". The first rule that yields a file wins: folder + "ui/app-icon.ico"; the first ".ico"
// file directly in folder; the first ".ico" file in folder + "ui/". "First" is by name, since the system
// lists folders in no fixed order. Empty text when there is none.
std::string FindAppIcon(const std::string& folder);
