// The launch-mode choice once the server runs: headless, the web-view window, or the default browser with
// the engine controller window.
#pragma once

#include <string>

struct TDesktopLaunch {
  std::string title;
  std::string url;         // the server's address as formatted from its bound port
  std::string probe_host;  // the address the server is reached at from this machine
  std::string app_dir;
  std::string program_dir;  // where the web-view library and the icons lie
  int width = 0;
  int height = 0;
  bool headless = false;
};

// Waits until the server answers, then: headless (asked for, or no display to show anything on) prints the
// address and serves; otherwise the web-view window runs and this returns once the user has closed it;
// without a usable web view the address opens in the default browser beside the controller window, and
// this returns once that window is closed. Without a controller window either, the program keeps serving.
void RunDesktopHost(const TDesktopLaunch& launch);
