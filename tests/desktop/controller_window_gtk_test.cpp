// The controller window's widgets as GTK draws them on the test display: texts, layout, the default
// button, what each button does, and the icon.
#include "host/controller_window_gtk.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <functional>
#include <ostream>
#include <string>

#include "desktop/virtual_display.h"
#include "support/temp_dir.h"

namespace {

// Searches depth first, starting with the widget itself, and returns nullptr when nothing in the
// tree has the name.
GtkWidget* FindNamed(GtkWidget* widget, const char* name) {
  if (g_strcmp0(gtk_widget_get_name(widget), name) == 0) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  // The loop ends through its condition on the first match, not by a return, so the list is still
  // freed below. Only the list belongs to the caller, not the widgets in it.
  for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
    found = FindNamed(GTK_WIDGET(child->data), name);
  }
  g_list_free(children);
  return found;
}

struct TBox {
  int x, y, width, height;
  bool operator==(const TBox&) const = default;
};

// GoogleTest finds this by argument lookup and prints a failed comparison as, for example, "18,98
// 210x36".
void PrintTo(const TBox& box, std::ostream* os) {
  *os << box.x << "," << box.y << " " << box.width << "x" << box.height;
}

class ControllerWindowGtkTest : public testing::Test {
 protected:
  // The environment has to be set before gtk_init_check, which opens the display named there. That
  // call reports failure by its return value, where gtk_init would end the process.
  void SetUp() override {
    ASSERT_FALSE(SharedDisplay().Name().empty()) << SharedDisplay().Error();
    setenv("DISPLAY", SharedDisplay().Name().c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  }
  void TearDown() override {
    // A test may already have closed its window; the destroy handler has then set window_ to
    // nullptr, and nothing is destroyed twice.
    if (window_ != nullptr) gtk_widget_destroy(window_);
    Settle();
  }

  // Builds and shows the window, counting presses of the open button and noticing its end.
  void Show(const TControllerView& view) {
    window_ = BuildControllerWindow(view, [this] { ++opened_; });
    // The plus sign turns the captureless lambda into the plain function pointer GTK needs, so the
    // fixture travels as the user data. Clearing window_ here is what lets tests see that the
    // window has ended.
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                       static_cast<ControllerWindowGtkTest*>(self)->window_ = nullptr;
                     }),
                     this);
    gtk_widget_show_all(window_);
    Settle();
  }
  // Events from the X server arrive with a delay, so one empty queue does not mean that GTK is
  // done. Twenty rounds with a 10 ms pause give late events at least 200 ms to come in.
  static void Settle() {
    for (int round = 0; round < 20; ++round) {
      while (gtk_events_pending()) gtk_main_iteration();
      g_usleep(10000);
    }
  }
  GtkWidget* Part(const char* name) const { return FindNamed(window_, name); }
  // Gives the widget's place relative to the window's top-left corner, whatever containers lie
  // between, with the size GTK allocated to it. The window must have been shown and settled, or
  // there is no allocation yet.
  TBox BoxOf(GtkWidget* widget) const {
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, window_, 0, 0, &x, &y);
    return {x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
  }

  GtkWidget* window_ = nullptr;
  int opened_ = 0;
};

const TControllerView kView = ControllerViewFor("Zevaro Fit \u2014 Club", "http://127.0.0.1:19028/", "");

TEST_F(ControllerWindowGtkTest, ShowsTheTextsInTheFixedLayout) {
  Show(kView);
  ASSERT_NE(window_, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window_)), kView.window_title.c_str());
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(Part(kControllerMessageName))), kView.message.c_str());
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(Part(kControllerOpenButtonName))), "Open Application Window");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(Part(kControllerQuitButtonName))), "Save & Quit");

  int width = 0;
  int height = 0;
  gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 190);
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(window_)));
  // The message label sits two levels inside the box that has the fixed place, so its grandparent
  // is measured.
  EXPECT_EQ(BoxOf(gtk_widget_get_parent(gtk_widget_get_parent(Part(kControllerMessageName)))),
            (TBox{18, 16, 430, 68}));
  EXPECT_EQ(BoxOf(Part(kControllerOpenButtonName)), (TBox{18, 98, 210, 36}));
  EXPECT_EQ(BoxOf(Part(kControllerQuitButtonName)), (TBox{244, 98, 200, 36}));
  // The whole message fits its box at the usual font size: nothing to scroll.
  int text_height = 0;
  // Asks how high the text becomes when wrapped to the box's width of 430.
  gtk_widget_get_preferred_height_for_width(Part(kControllerMessageName), 430, &text_height, nullptr);
  EXPECT_LE(text_height, 68);

  // A focused button takes Enter itself before the default widget gets it, so Enter opens the
  // application only if the open button is both.
  EXPECT_EQ(gtk_window_get_default_widget(GTK_WINDOW(window_)), Part(kControllerOpenButtonName));
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window_)), Part(kControllerOpenButtonName));
  EXPECT_STREQ(gtk_window_get_role(GTK_WINDOW(window_)), kControllerWindowRole);
}

TEST_F(ControllerWindowGtkTest, OpenButtonCallsTheOpenerOnEveryPressAndKeepsTheWindow) {
  Show(kView);
  for (int press = 1; press <= 3; ++press) {
    gtk_button_clicked(GTK_BUTTON(Part(kControllerOpenButtonName)));
    Settle();
    // Checked after each press, so a button that works only once, or calls the opener twice, fails
    // at the press concerned.
    EXPECT_EQ(opened_, press);
  }
  EXPECT_NE(window_, nullptr);
}

struct TCloseCase {
  const char* name;
  std::function<void(GtkWidget* window)> close;
};

void PrintTo(const TCloseCase& c, std::ostream* os) { *os << c.name; }

// Joins the window fixture with a parameter, so each way of closing runs as a test of its own with
// a fresh window.
class ControllerWindowCloseTest : public ControllerWindowGtkTest, public testing::WithParamInterface<TCloseCase> {};

TEST_P(ControllerWindowCloseTest, DestroysTheWindowWithoutOpeningTheBrowser) {
  Show(kView);
  GetParam().close(window_);
  // gtk_window_close only queues the close request; the window goes while the events are being
  // handled here.
  Settle();
  EXPECT_EQ(window_, nullptr);
  EXPECT_EQ(opened_, 0);
}

// The last argument names each test after its case, so a failure shows as QuitButton or CloseBox
// instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerWindowCloseTest,
    testing::Values(TCloseCase{"QuitButton",
                               [](GtkWidget* window) {
                                 gtk_button_clicked(GTK_BUTTON(FindNamed(window, kControllerQuitButtonName)));
                               }},
                    TCloseCase{"CloseBox", [](GtkWidget* window) { gtk_window_close(GTK_WINDOW(window)); }}),
    [](const testing::TestParamInfo<TCloseCase>& info) { return std::string(info.param.name); });

TEST_F(ControllerWindowGtkTest, IconComesFromTheFileElseFromTheIconTheme) {
  TTempDir temp;
  const std::string png = (temp.Path() / "app-icon.png").string();
  GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 16);
  gdk_pixbuf_fill(picture, 0x047857ff);
  ASSERT_TRUE(gdk_pixbuf_save(picture, png.c_str(), "png", nullptr, nullptr));
  g_object_unref(picture);

  Show(ControllerViewFor("Club", "http://127.0.0.1:19028/", png));
  EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(window_)), nullptr);
  // The destroy handler resets window_, so the next Show does not overwrite a pointer to a window
  // that is still open.
  gtk_widget_destroy(window_);

  // Three ways to have no usable icon file: no path at all, a path with no file, and a folder.
  // Each must fall back to the icon name from the theme.
  for (const std::string& unusable : {std::string(), (temp.Path() / "missing.ico").string(), temp.Path().string()}) {
    Show(ControllerViewFor("Club", "http://127.0.0.1:19028/", unusable));
    EXPECT_EQ(gtk_window_get_icon(GTK_WINDOW(window_)), nullptr) << unusable;
    EXPECT_STREQ(gtk_window_get_icon_name(GTK_WINDOW(window_)), "zevaro-fit") << unusable;
    gtk_widget_destroy(window_);
  }
}

}  // namespace
