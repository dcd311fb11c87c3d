/*
 * Routes the downloads of a web context through a native save dialog and reports failed ones in a
 * message box. The context's download-started signal leads to WatchDownload, which connects two
 * handlers to the new download: one picks the destination, the other runs on failure. They share
 * no state; each finds its parent window from the download itself.
 */
#include "webview/downloads.h"

namespace {

GtkWindow* WindowOf(WebKitDownload* download) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (view == nullptr) return nullptr;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // For a view that sits in no window, GTK returns the topmost widget it finds, possibly the view
  // itself, hence the type check. With nullptr the dialogs open without a parent.
  return GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

gboolean ChooseDestination(WebKitDownload* download, gchar* suggested_name, gpointer) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new("Save File", WindowOf(download),
                                                              GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
  if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); folder != nullptr) {
    gtk_file_chooser_set_current_folder(files, folder);
  }
  if (suggested_name != nullptr && suggested_name[0] != '\0') gtk_file_chooser_set_current_name(files, suggested_name);
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* destination = gtk_file_chooser_get_uri(files);
    // The dialog has asked already whether an existing file may be replaced.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, destination);
    g_free(destination);
  } else {
    webkit_download_cancel(download);
  }
  g_object_unref(chooser);
  // The dialog has run to its end by now, so the download already has a destination or is
  // cancelled; TRUE keeps further handlers from choosing again.
  return TRUE;
}

// A receipt or backup that did not reach the disk must not look saved.
void ReportFailure(WebKitDownload* download, GError* error, gpointer) {
  // Cancelling the save dialog also arrives here, because webkit_download_cancel makes the
  // download fail with this code.
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) return;
  g_printerr("zevaro-fit: a download failed: %s\n", error->message);
  GtkWidget* message = gtk_message_dialog_new(WindowOf(download), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                              GTK_BUTTONS_CLOSE, "The file could not be saved: %s", error->message);
  gtk_dialog_run(GTK_DIALOG(message));
  gtk_widget_destroy(message);
}

void WatchDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(ChooseDestination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(ReportFailure), nullptr);
}

}  // namespace

void SaveDownloadsThroughDialog(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(WatchDownload), nullptr);
}
