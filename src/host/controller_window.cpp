#include "host/controller_window.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "host/app_icon.h"
#include "platform/desktop_open.h"

namespace {

// The interface's own picture when no icon file lies among the program's files; ".ico" files are rare on
// this system.
std::string WindowIconIn(const std::string& program_dir) {
  if (std::string icon = FindAppIcon(program_dir); !icon.empty()) return icon;
  const std::string png = program_dir + "ui/app-icon.png";
  std::error_code error;
  return std::filesystem::is_regular_file(png, error) ? png : std::string();
}

void OpenInBrowser(const std::string& url) {
  if (!OpenWithDesktop(url)) {
    std::cerr << "zevaro-fit: could not start xdg-open; open " << url << " in a browser\n";
  }
}

}  // namespace

bool RunControllerWindow(const std::string& title, const std::string& url, const std::string& program_dir) {
  OpenInBrowser(url);
  return ShowControllerWindow(ControllerViewFor(title, url, WindowIconIn(program_dir)),
                              [url] { OpenInBrowser(url); });
}
