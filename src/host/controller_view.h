// What the engine controller window shows: its title, message, button labels and icon, put together without
// any toolkit, so the texts are the same whichever draws them.
#pragma once

#include <string>

struct TControllerView {
  std::string window_title;
  std::string message;
  std::string open_label;
  std::string quit_label;
  // An icon file to load; empty, or a file that does not load, leaves the themed icon below.
  std::string icon_path;
  // The icon the installed package puts into the desktop's icon theme.
  std::string icon_name;
};

// The window for the program title and the address the engine answers at. icon_path is the icon file
// found among the program's own files, possibly empty.
TControllerView ControllerViewFor(const std::string& title, const std::string& url, const std::string& icon_path);
