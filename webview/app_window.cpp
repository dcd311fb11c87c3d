/*
 * Puts together a GTK toplevel window around one WebKit view. BuildAppWindow first sets up the
 * window, then makes a web context and settings, passes both to a new view, and attaches the
 * navigation and permission handlers before the first load starts. app_dir decides both where page
 * storage goes and where a fallback icon is looked for. The finished window is returned without
 * being shown.
 */
#include "webview/app_window.h"

#include <webkit2/webkit2.h>

#include "webview/downloads.h"
#include "webview/navigation.h"

namespace {

constexpr int kDefaultWidth = 1380;
constexpr int kDefaultHeight = 860;

bool TrySetIconFromFile(GtkWindow* window, const std::string& path) {
  if (path.empty()) return false;
  GError* error = nullptr;
  if (gtk_window_set_icon_from_file(window, path.c_str(), &error)) return true;
  g_clear_error(&error);
  return false;
}

void SetIcon(GtkWindow* window, const TAppWindowOptions& options) {
  if (TrySetIconFromFile(window, options.icon_path)) return;
  // app_dir is joined by plain concatenation, so it must end in a slash: "/srv/app/" gives
  // "/srv/app/ui/app-icon.png", while "/srv/app" would give "/srv/appui/app-icon.png".
  if (!options.app_dir.empty() && TrySetIconFromFile(window, options.app_dir + "ui/app-icon.png")) return;
  // What the installed package puts into the desktop's icon theme.
  gtk_window_set_icon_name(window, "zevaro-fit");
}

// The pages keep settings per PC (receipt paper, the signed-in desk) in their storage, which lasts from one
// run to the next only on disk.
WebKitWebContext* NewWebContext(const std::string& app_dir) {
  WebKitWebsiteDataManager* data = nullptr;
  if (app_dir.empty()) {
    data = webkit_website_data_manager_new_ephemeral();
  } else {
    const std::string profile = app_dir + "webview-profile/";
    data = webkit_website_data_manager_new("base-data-directory", (profile + "data").c_str(), "base-cache-directory",
                                           (profile + "cache").c_str(), nullptr);
  }
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  SaveDownloadsThroughDialog(context);
  return context;
}

WebKitSettings* NewSettings() {
  WebKitSettings* settings = webkit_settings_new();
  // The check-in scanner reads codes through the camera.
  webkit_settings_set_enable_media_stream(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  return settings;
}

}  // namespace

GtkWidget* BuildAppWindow(const TAppWindowOptions& options, const TWebViewSession& session) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), options.title.c_str());
  // Each side falls back on its own: width 1000 with height 0 opens at 1000 by 860.
  gtk_window_set_default_size(GTK_WINDOW(window), options.width > 0 ? options.width : kDefaultWidth,
                              options.height > 0 ? options.height : kDefaultHeight);
  SetIcon(GTK_WINDOW(window), options);

  WebKitWebContext* context = NewWebContext(options.app_dir);
  WebKitSettings* settings = NewSettings();
  // The context can only be set while the view is constructed. The view keeps its own references
  // to both objects, so the two unrefs below leave them alive.
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
  g_object_unref(settings);
  g_object_unref(context);
  GuardWebView(WEBKIT_WEB_VIEW(view), session);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), options.url.c_str());
  gtk_widget_grab_focus(view);
  return window;
}
