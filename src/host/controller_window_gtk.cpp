#include "host/controller_window_gtk.h"

#include <gtk/gtk.h>

#include <utility>

#include "host/controller_window.h"

namespace {

struct TPlacement {
  int x;
  int y;
  int width;
  int height;
};

constexpr int kWindowX = 180;
constexpr int kWindowY = 180;
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 190;
constexpr TPlacement kMessage{18, 16, 430, 68};
constexpr TPlacement kOpenButton{18, 98, 210, 36};
constexpr TPlacement kQuitButton{244, 98, 200, 36};

void Place(GtkWidget* fixed, GtkWidget* child, const char* name, const TPlacement& at) {
  gtk_widget_set_name(child, name);
  gtk_widget_set_size_request(child, at.width, at.height);
  gtk_fixed_put(GTK_FIXED(fixed), child, at.x, at.y);
}

void RunOpener(GtkButton*, gpointer opener) { (*static_cast<std::function<void()>*>(opener))(); }

void DeleteOpener(gpointer opener, GClosure*) { delete static_cast<std::function<void()>*>(opener); }

void DestroyWindow(GtkButton*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

// A fixed layout has nothing to gain from a bigger window: the window manager is asked for moving,
// minimising and closing only, so no maximise button appears.
void LimitWindowFunctions(GtkWidget* window, gpointer) {
  GdkWindow* surface = gtk_widget_get_window(window);
  gdk_window_set_functions(surface, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(surface, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE |
                                                                    GDK_DECOR_MENU | GDK_DECOR_MINIMIZE));
}

void SetIcon(GtkWindow* window, const TControllerView& view) {
  if (!view.icon_path.empty()) {
    GError* error = nullptr;
    if (gtk_window_set_icon_from_file(window, view.icon_path.c_str(), &error)) return;
    g_clear_error(&error);
  }
  // Missing from the theme outside an installed package: the window then has the desktop's default icon.
  gtk_window_set_icon_name(window, view.icon_name.c_str());
}

}  // namespace

GtkWidget* BuildControllerWindow(const TControllerView& view, std::function<void()> on_open) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), view.window_title.c_str());
  gtk_window_set_role(GTK_WINDOW(window), kControllerWindowRole);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_move(GTK_WINDOW(window), kWindowX, kWindowY);
  SetIcon(GTK_WINDOW(window), view);
  g_signal_connect(window, "realize", G_CALLBACK(LimitWindowFunctions), nullptr);

  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, kWindowWidth, kWindowHeight);
  gtk_container_add(GTK_CONTAINER(window), fixed);

  GtkWidget* message = gtk_label_new(view.message.c_str());
  gtk_widget_set_name(message, kControllerMessageName);
  gtk_label_set_line_wrap(GTK_LABEL(message), TRUE);
  // Otherwise the label asks for its text on one line, and the window would grow to that width.
  gtk_label_set_max_width_chars(GTK_LABEL(message), 1);
  gtk_label_set_xalign(GTK_LABEL(message), 0.0F);
  gtk_label_set_yalign(GTK_LABEL(message), 0.0F);
  // The address can be copied from here when no browser opens by itself.
  gtk_label_set_selectable(GTK_LABEL(message), TRUE);
  // Larger fonts or a long address would run into the buttons; the text scrolls in its box instead.
  GtkWidget* message_box = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(message_box), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(message_box), message);
  Place(fixed, message_box, "message-box", kMessage);

  GtkWidget* open = gtk_button_new_with_label(view.open_label.c_str());
  Place(fixed, open, kControllerOpenButtonName, kOpenButton);
  g_signal_connect_data(open, "clicked", G_CALLBACK(RunOpener), new std::function<void()>(std::move(on_open)),
                        DeleteOpener, static_cast<GConnectFlags>(0));

  GtkWidget* quit = gtk_button_new_with_label(view.quit_label.c_str());
  Place(fixed, quit, kControllerQuitButtonName, kQuitButton);
  g_signal_connect(quit, "clicked", G_CALLBACK(DestroyWindow), window);

  // The open button answers Enter, and has the focus rather than the message, which would show all its
  // text selected.
  gtk_widget_set_can_default(open, TRUE);
  gtk_window_set_default(GTK_WINDOW(window), open);
  gtk_window_set_focus(GTK_WINDOW(window), open);
  return window;
}

bool ShowControllerWindow(const TControllerView& view, const std::function<void()>& on_open) {
  if (g_get_prgname() == nullptr) g_set_prgname("zevaro-fit");
  if (!gtk_init_check(nullptr, nullptr)) return false;
  GtkWidget* window = BuildControllerWindow(view, on_open);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return true;
}
