// What pages in the web view may use of the machine: the camera, for the check-in scanner, and only for
// the program's own pages.
#pragma once

#include <webkit2/webkit2.h>

#include "webview/webview_session.h"

// Answers every permission request of view: the camera (and the list of devices to pick it from) for pages
// of the program's own origin, nothing else to anyone. session must outlive the view.
void AnswerPermissionRequests(WebKitWebView* view, const TWebViewSession& session);
