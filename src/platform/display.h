// Whether a graphical session is there to show a window or a browser in.
#pragma once

// True when an X11 or Wayland display is named in the environment.
bool HasGraphicalDisplay();
