// A stand-in for the web-view library. The entry records its six arguments, one a line, in the runtime
// folder it is handed ("webview_call.txt") and returns the number found in that folder's "webview_result"
// file, 1 (the window was closed) when there is none. Built a second time without the entry.
#include <cstdint>
#include <fstream>
#include <string>

#ifndef FAKE_WEBVIEW_WITHOUT_ENTRY
extern "C" std::int32_t zevaro_run_webview2(const char* title, const char* url, std::int32_t width,
                                            std::int32_t height, const char* app_dir, const char* icon_path) {
  const std::string folder = app_dir;
  std::ofstream(folder + "webview_call.txt") << title << "\n" << url << "\n" << width << "\n" << height << "\n"
                                             << app_dir << "\n" << icon_path << "\n";
  std::int32_t result = 1;
  std::ifstream(folder + "webview_result") >> result;
  return result;
}
#else
extern "C" std::int32_t zevaro_run_webview(void) { return 1; }
#endif
