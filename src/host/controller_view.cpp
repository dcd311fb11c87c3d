/*
 * Joins the program title and the engine's address into fixed wording; an empty icon path is
 * passed on as it is, because the fallback to the themed icon happens where the window is drawn.
 */
#include "host/controller_view.h"

TControllerView ControllerViewFor(const std::string& title, const std::string& url, const std::string& icon_path) {
  TControllerView view;
  view.window_title = title + " \u2014 Engine Running";
  // Names the library the program looks for beside itself.
  view.message = title + " local database engine is active at " + url +
                 "\nKeep this window open while working, or install libzevaro_webview.so for native single-window "
                 "mode.";
  view.open_label = "Open Application Window";
  view.quit_label = "Save & Quit";
  view.icon_path = icon_path;
  view.icon_name = "zevaro-fit";
  return view;
}
