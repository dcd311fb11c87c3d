/*
 * Shows the interface through an optional library loaded at run time. A missing library fails
 * silently, while one that is present but unusable is reported on stderr, so the caller gets false
 * either way.
 */
#include "host/webview_launch.h"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "host/app_icon.h"
#include "platform/dynamic_library.h"

namespace {

using TWebViewEntry = std::int32_t (*)(const char* title, const char* url, std::int32_t width,
                                       std::int32_t height, const char* app_dir, const char* icon_path);

}  // namespace

bool TryRunWebView(const std::string& program_dir, const std::string& app_dir, const std::string& title,
                   const std::string& url, int width, int height) {
  const std::string library_path = program_dir + kWebViewLibraryName;
  std::error_code error;
  if (!std::filesystem::exists(library_path, error)) return false;
  const std::string icon_path = FindAppIcon(program_dir);

  // Must stay alive until the entry has returned, because the entry's code lies in this library.
  TDynamicLibrary library(library_path);
  if (!library.IsLoaded()) {
    std::cerr << "zevaro-fit: cannot load " << library_path << ": " << library.LoadError() << "\n";
    return false;
  }
  // Nothing checks this cast: TWebViewEntry has to match the library's parameters exactly.
  const auto entry = reinterpret_cast<TWebViewEntry>(library.Symbol(kWebViewEntryName));
  if (entry == nullptr) {
    std::cerr << "zevaro-fit: " << library_path << " has no entry " << kWebViewEntryName << "\n";
    return false;
  }
  return entry(title.c_str(), url.c_str(), width, height, app_dir.c_str(), icon_path.c_str()) == 1;
}
