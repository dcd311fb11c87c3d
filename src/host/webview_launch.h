// The single-window mode: the interface shown by the web-view library that may lie beside the program.
#pragma once

#include <string>

// The library's file name, looked for in the program's own folder only.
inline constexpr const char* kWebViewLibraryName = "libzevaro_webview.so";
// The one entry the library exports: title, URL, width, height, runtime folder, icon path; it blocks while
// the window is open and returns 1 when the user closed it.
inline constexpr const char* kWebViewEntryName = "zevaro_run_webview2";

// Loads program_dir + kWebViewLibraryName, calls its entry with app_dir (where the program writes) and the
// icon found in program_dir, and unloads it again. True exactly when the entry returned 1; false when the
// library is missing, cannot be loaded or lacks the entry, or the entry could not show the window (any
// other result).
bool TryRunWebView(const std::string& program_dir, const std::string& app_dir, const std::string& title,
                   const std::string& url, int width, int height);
