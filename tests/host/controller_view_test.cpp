/*
 * Checks the texts and icon of the controller window: the title passed in opens both the window
 * title and the message, the address ends the message's first line, and the icon path comes back
 * unchanged.
 */
#include "host/controller_view.h"

#include <gtest/gtest.h>

namespace {

TEST(ControllerViewFor, NamesTheAddressAndTheLibraryForTheSingleWindowMode) {
  const TControllerView view =
      ControllerViewFor("Zevaro Fit \u2014 Club", "http://127.0.0.1:19028/", "/opt/zevaro/ui/app-icon.ico");
  EXPECT_EQ(view.window_title, "Zevaro Fit \u2014 Club \u2014 Engine Running");
  EXPECT_EQ(view.message,
            "Zevaro Fit \u2014 Club local database engine is active at http://127.0.0.1:19028/\n"
            "Keep this window open while working, or install libzevaro_webview.so for native single-window mode.");
  EXPECT_EQ(view.open_label, "Open Application Window");
  EXPECT_EQ(view.quit_label, "Save & Quit");
  EXPECT_EQ(view.icon_path, "/opt/zevaro/ui/app-icon.ico");
  EXPECT_EQ(view.icon_name, "zevaro-fit");
}

}  // namespace
