// Where the pages in a web view may go: the program's own pages stay in it (new windows of them open as
// further windows of the program), other sites open in the default browser.
#pragma once

#include <webkit2/webkit2.h>

#include "webview/webview_session.h"

// Connects the navigation, new-window and permission handlers of view. session must outlive the view.
void GuardWebView(WebKitWebView* view, const TWebViewSession& session);
