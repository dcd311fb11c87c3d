// The engine controller window drawn with GTK 3, a fixed 480 x 190 window in the layout desk staff know from
// the program's other platforms. Exposed apart from the loop so its widgets can be checked under a test
// display.
#pragma once

#include <functional>

#include "host/controller_view.h"

typedef struct _GtkWidget GtkWidget;

// The widget names, for finding the parts of a built window.
inline constexpr const char* kControllerMessageName = "message";
inline constexpr const char* kControllerOpenButtonName = "open";
inline constexpr const char* kControllerQuitButtonName = "quit";
// The X window role, which tells this window apart from the program's other windows.
inline constexpr const char* kControllerWindowRole = "ZevaroEngineControllerWin";

// Builds the window, not yet shown; GTK must be initialised. The quit button destroys the window, as the
// close box does; on_open runs for every press of the open button.
GtkWidget* BuildControllerWindow(const TControllerView& view, std::function<void()> on_open);
