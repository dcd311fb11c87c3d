// The controller window of a build without GTK: there is never a window, and the program serves on as it
// would without a display.
#include "host/controller_window.h"

bool ShowControllerWindow(const TControllerView&, const std::function<void()>&) { return false; }
