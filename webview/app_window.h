// The program's window: the interface in a web view, with the title, size and icon the program hands over.
#pragma once

#include <string>

#include "webview/webview_session.h"

typedef struct _GtkWidget GtkWidget;

struct TAppWindowOptions {
  std::string title;
  std::string url;
  int width = 0;
  int height = 0;
  // Where the program writes; the web view keeps the pages' stored settings under it. Empty keeps them in
  // memory only.
  std::string app_dir;
  // An icon file; when empty or unreadable, the interface's picture in app_dir, else the themed icon.
  std::string icon_path;
};

// Builds the window, not yet shown, loading options.url; GTK must be initialised. session must outlive it.
GtkWidget* BuildAppWindow(const TAppWindowOptions& options, const TWebViewSession& session);
