/*
 * Looks in three places in a fixed order and returns the first hit as the given folder joined with
 * a relative name.
 */
#include "host/app_icon.h"

#include <filesystem>
#include <system_error>

#include "common/text.h"

namespace fs = std::filesystem;

namespace {

// The extension is compared without regard to case: icons copied from other systems are often ".ICO".
std::string FirstIconIn(const std::string& folder) {
  std::error_code error;
  std::string first;
  // A folder that is missing or unreadable sets the error code, which ends the scan without an
  // exception and leaves the name empty.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    if (AsciiLower(it->path().extension().string()) != ".ico") continue;
    // Compared byte by byte, so "B.ico" wins over "a.ico".
    if (first.empty() || name < first) first = name;
  }
  return first;
}

}  // namespace

std::string FindAppIcon(const std::string& folder) {
  std::error_code error;
  const std::string named = folder + "ui/app-icon.ico";
  if (fs::is_regular_file(named, error)) return named;
  if (const std::string beside = FirstIconIn(folder); !beside.empty()) return folder + beside;
  if (const std::string in_ui = FirstIconIn(folder + "ui/"); !in_ui.empty()) return folder + "ui/" + in_ui;
  return "";
}
