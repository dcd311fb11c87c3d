/*
 * Answers a view's permission requests on the spot, without asking the user. A request is allowed
 * when the view's current page shares the origin of local_url and the request passes the camera or
 * device-list test; otherwise it is denied.
 */
#include "webview/permissions.h"

#include "webview/link_rules.h"

namespace {

// A request for camera and microphone together fails this test and is refused whole.
bool AsksForCameraOnly(WebKitPermissionRequest* request) {
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return false;
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  return webkit_user_media_permission_is_for_video_device(media) &&
         !webkit_user_media_permission_is_for_audio_device(media) &&
         !webkit_user_media_permission_is_for_display_device(media);
}

gboolean AnswerRequest(WebKitWebView* view, WebKitPermissionRequest* request, gpointer session) {
  const char* page = webkit_web_view_get_uri(view);
  const bool local =
      page != nullptr && IsSameOrigin(page, static_cast<const TWebViewSession*>(session)->local_url);
  const bool camera = AsksForCameraOnly(request) || WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request);
  if (local && camera) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  // TRUE marks the request as answered, so WebKit's default handling does not run after either
  // branch.
  return TRUE;
}

}  // namespace

void AnswerPermissionRequests(WebKitWebView* view, const TWebViewSession& session) {
  g_signal_connect(view, "permission-request", G_CALLBACK(AnswerRequest), const_cast<TWebViewSession*>(&session));
}
