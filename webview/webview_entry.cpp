// libzevaro_webview.so: the program's own window onto its interface, loaded by the program when it lies
// beside it. The one exported function blocks while the window is open.
#include <gtk/gtk.h>

#include <cstdint>
#include <exception>
#include <string>

#include "webview/app_window.h"
#include "webview/webview_session.h"

namespace {

std::string TextOf(const char* argument) { return argument != nullptr ? argument : ""; }

std::int32_t RunWindow(const TAppWindowOptions& options) {
  if (options.url.empty()) return 0;
  if (g_get_prgname() == nullptr) g_set_prgname("zevaro-fit");
  if (!gtk_init_check(nullptr, nullptr)) return 0;
  const TWebViewSession session{options.url};
  GtkWidget* window = BuildAppWindow(options, session);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 1;
}

}  // namespace

// Returns 1 once the user has closed the window, 0 when no window could be shown (no display to connect
// to, no address to show), so the program falls back to the browser.
extern "C" __attribute__((visibility("default"))) std::int32_t zevaro_run_webview2(
    const char* title, const char* url, std::int32_t width, std::int32_t height, const char* app_dir,
    const char* icon_path) {
  try {
    return RunWindow({TextOf(title), TextOf(url), width, height, TextOf(app_dir), TextOf(icon_path)});
  } catch (const std::exception& error) {
    g_printerr("zevaro-fit: the window failed: %s\n", error.what());
    return 0;
  }
}
