// The engine controller window: shown when the interface runs in the default browser instead of the
// program's own window, it says where the engine answers, opens the interface again on request and ends
// the program when it is closed.
#pragma once

#include <functional>
#include <string>

#include "host/controller_view.h"

// Opens url in the default browser at once, then shows the window until the user closes it or presses
// "Save & Quit"; "Open Application Window" opens url in the browser again each time. The icon comes from
// program_dir. True once the window has been closed; false, right after opening the browser, when no
// window can be shown (built without a toolkit, or the display does not answer).
bool RunControllerWindow(const std::string& title, const std::string& url, const std::string& program_dir);

// The toolkit's part: shows the view and runs the window loop until the window is destroyed, calling
// on_open for every press of the open button. False at once when there is no window to show.
bool ShowControllerWindow(const TControllerView& view, const std::function<void()>& on_open);
