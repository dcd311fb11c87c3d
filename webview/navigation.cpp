#include "webview/navigation.h"

#include "platform/desktop_open.h"
#include "webview/link_rules.h"
#include "webview/permissions.h"

namespace {

gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                      gpointer session) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: WebKit's own handling shows what it can and downloads the rest
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (target == nullptr) return FALSE;
  switch (ClassifyNavigation(target, static_cast<const TWebViewSession*>(session)->local_url)) {
    case TLinkTarget::kInside:
      return FALSE;
    case TLinkTarget::kBrowser:
      // Payment checkouts and message links: the user's browser, with its own sign-ins, shows other sites.
      OpenWithDesktop(target);
      break;
    case TLinkTarget::kBlocked:
      g_printerr("zevaro-fit: the window does not open %s\n", target);
      break;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void ShowPopup(WebKitWebView* popup, gpointer) {
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(popup));
  gtk_widget_show_all(window);
}

void ClosePopup(WebKitWebView* popup, gpointer) { gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(popup))); }

// A page of the program opened in a new window (a receipt "in a new tab"): a further window sharing the
// main one's session, so a signed-in desk stays signed in there, closed with the main window.
GtkWidget* CreatePopup(WebKitWebView* opener, WebKitNavigationAction*, gpointer session) {
  GtkWidget* popup = webkit_web_view_new_with_related_view(opener);
  GuardWebView(WEBKIT_WEB_VIEW(popup), *static_cast<const TWebViewSession*>(session));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* main_window = GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(opener)));
  gtk_window_set_transient_for(GTK_WINDOW(window), main_window);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
  gtk_window_set_default_size(GTK_WINDOW(window), 900, 700);
  gtk_window_set_title(GTK_WINDOW(window), gtk_window_get_title(main_window));
  gtk_container_add(GTK_CONTAINER(window), popup);
  g_signal_connect(popup, "ready-to-show", G_CALLBACK(ShowPopup), nullptr);
  g_signal_connect(popup, "close", G_CALLBACK(ClosePopup), nullptr);
  return popup;
}

}  // namespace

void GuardWebView(WebKitWebView* view, const TWebViewSession& session) {
  gpointer shared = const_cast<TWebViewSession*>(&session);
  g_signal_connect(view, "decide-policy", G_CALLBACK(DecidePolicy), shared);
  g_signal_connect(view, "create", G_CALLBACK(CreatePopup), shared);
  AnswerPermissionRequests(view, session);
}
