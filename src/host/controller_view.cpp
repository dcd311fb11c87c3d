#include "host/controller_view.h"

TControllerView ControllerViewFor(const std::string& title, const std::string& url, const std::string& icon_path) {
  TControllerView view;
  view.window_title = title + " \u2014 Engine Running";
  // The library named is the one the program looks for beside itself; the web engine it needs is
  // WebKitGTK, which is what a desk usually lacks when the window does not come up.
  view.message = title + " local database engine is active at " + url +
                 "\nKeep this window open while working, or install WebKitGTK 4.1 (libwebkit2gtk-4.1-0) and "
                 "libzevaro_webview.so for native single-window mode.";
  view.open_label = "Open Application Window";
  view.quit_label = "Save & Quit";
  view.icon_path = icon_path;
  view.icon_name = "zevaro-fit";
  return view;
}
