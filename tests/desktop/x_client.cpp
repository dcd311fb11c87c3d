/*
 * Looks at and drives windows from outside, over an X connection of its own, as a user and a
 * window manager would. Windows are found by title among the root window's children, and the
 * handle found is then passed to the calls that read its area, hints and properties or ask it to
 * close. Mouse and key input goes through the XTest extension in screen coordinates. Drawing is
 * judged from images of the root window, so they show what is really on the screen, including
 * anything lying over the window.
 */
#include "desktop/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <thread>

namespace {

constexpr std::chrono::milliseconds kPollPause{50};

// An X property read whole, freed with the object.
class TProperty {
 public:
  TProperty(Display* display, TXWindow window, const char* name, Atom type) {
    const Atom property = XInternAtom(display, name, False);
    unsigned long after = 0;
    // The length is counted in 32-bit units, so 1 << 16 reads up to 256 KiB. If the request fails
    // or the property does not exist, data_ stays null and Present() is false.
    XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actual_type_, &format_, &count_, &after,
                       &data_);
  }
  ~TProperty() {
    if (data_ != nullptr) XFree(data_);
  }
  // Not copyable, because two objects would free the same data.
  TProperty(const TProperty&) = delete;
  TProperty& operator=(const TProperty&) = delete;

  bool Present() const { return data_ != nullptr && count_ > 0; }
  std::string Text() const { return Present() ? std::string(reinterpret_cast<char*>(data_), count_) : ""; }
  // Format-32 items arrive as longs.
  unsigned long Item(unsigned long index) const {
    // An index past the end gives 0, so a short property reads as if its missing items were unset.
    return index < count_ ? reinterpret_cast<unsigned long*>(data_)[index] : 0;
  }
  unsigned long Count() const { return count_; }

 private:
  Atom actual_type_ = None;
  int format_ = 0;
  unsigned long count_ = 0;
  unsigned char* data_ = nullptr;
};

// Windows of the program come and go while the tests look at them; a request about one that has just gone
// fails harmlessly instead of ending the test program, as Xlib's default handler would.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Counts the zero bits below a colour mask: 0xff0000 gives 16, 0xff00 gives 8. An empty mask gives
// 0 instead of looping for ever.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1UL) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

TXClient::TXClient(const std::string& display_name) : display_(XOpenDisplay(display_name.c_str())) {
  // Xlib keeps one error handler for the whole process, so this one is not limited to this
  // connection.
  XSetErrorHandler(IgnoreError);
}

TXClient::~TXClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::string TXClient::TitleOf(TXWindow window) {
  const TProperty utf8(display_, window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False));
  // The UTF-8 title comes first because WM_NAME may be in another encoding, in which a title with
  // a dash such as the program's would not compare equal.
  if (utf8.Present()) return utf8.Text();
  return TProperty(display_, window, "WM_NAME", AnyPropertyType).Text();
}

std::vector<std::string> TXClient::ShownTitles() {
  std::vector<std::string> titles;
  Window root_return = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Lists only the root's direct children. That finds the program's windows as long as no window
  // manager puts them inside frames of its own.
  if (XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children, &count) == 0) return titles;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // A window can vanish between the listing and this request; it is then skipped, as are windows
    // that are not on view.
    if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    titles.push_back(TitleOf(children[i]));
  }
  if (children != nullptr) XFree(children);
  return titles;
}

std::optional<TXWindow> TXClient::FindShown(const std::string& title) {
  Window root_return = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::optional<TXWindow> found;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children, &count) == 0) return found;
  // Children come in stacking order from the bottom up, so of two windows with the same title the
  // lower one is returned. Stopping by the condition lets the list be freed below.
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    if (TitleOf(children[i]) == title) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<TXWindow> TXClient::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Looking before checking the time means that even a timeout of zero gets one look.
    if (auto window = FindShown(title)) return window;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollPause);
  }
}

// Also true at once if no such window was ever shown, so a test should have seen the window first.
bool TXClient::WaitUntilGone(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (!FindShown(title)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollPause);
  }
}

TScreenArea TXClient::AreaOf(TXWindow window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0;
  int y = 0;
  Window child = 0;
  // The window's own x and y are relative to its parent; translating its corner to the root gives
  // the screen position that clicks and screenshots need.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::string TXClient::TextProperty(TXWindow window, const char* name) {
  return TProperty(display_, window, name, AnyPropertyType).Text();
}

TSizeLimits TXClient::SizeLimitsOf(TXWindow window) {
  XSizeHints hints{};
  long supplied = 0;
  TSizeLimits limits;
  if (XGetWMNormalHints(display_, window, &hints, &supplied) == 0) return limits;
  // The hints carry flags saying which fields the program really set; a limit without its flag
  // keeps the default of TSizeLimits.
  if ((hints.flags & PMinSize) != 0) {
    limits.min_width = hints.min_width;
    limits.min_height = hints.min_height;
  }
  if ((hints.flags & PMaxSize) != 0) {
    limits.max_width = hints.max_width;
    limits.max_height = hints.max_height;
  }
  return limits;
}

std::optional<unsigned long> TXClient::AllowedFunctions(TXWindow window) {
  constexpr unsigned long kHintsFunctions = 1UL << 0;
  const TProperty hints(display_, window, "_MOTIF_WM_HINTS", AnyPropertyType);
  // The first item holds flags and the second the allowed functions, which count only if flag bit
  // 0 is set. An empty result means no restriction was stated, which differs from a stated value
  // of 0.
  if (hints.Count() < 2 || (hints.Item(0) & kHintsFunctions) == 0) return std::nullopt;
  return hints.Item(1);
}

// Takes screen coordinates. In a window at 180,180, the middle of a button at 244,98 sized 200x36
// is 180 + 244 + 100 = 524 across and 180 + 98 + 18 = 296 down.
void TXClient::Click(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  // Each XSync waits until the server has handled the request, so the pointer is in place before
  // the button goes down.
  XSync(display_, False);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XSync(display_, False);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void TXClient::PressReturnAt(int x, int y) {
  // While no window holds the input focus, X sends keys to the window under the pointer, so the
  // pointer has to be moved there first.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
  const KeyCode key = XKeysymToKeycode(display_, XK_Return);
  XTestFakeKeyEvent(display_, key, True, CurrentTime);
  XSync(display_, False);
  XTestFakeKeyEvent(display_, key, False, CurrentTime);
  XSync(display_, False);
}

// Sends the message a window manager sends for the close box. The program receives it as a request
// and can shut down in its own order, whereas destroying the window from here would cut it off.
void TXClient::RequestClose(TXWindow window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

// Takes an area as drawn once any sampled pixel differs from its top-left one; a plain
// single-coloured area counts as not yet drawn. Every second pixel in both directions is enough,
// and cuts the work to about a quarter.
bool TXClient::WaitUntilDrawn(const TScreenArea& area, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y,
                              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), AllPlanes,
                              ZPixmap);
    bool varied = false;
    // No image comes back while the area reaches outside the screen; the loop then tries again
    // until the deadline.
    if (image != nullptr) {
      const unsigned long first = XGetPixel(image, 0, 0);
      for (int y = 0; y < area.height && !varied; y += 2) {
        for (int x = 0; x < area.width && !varied; x += 2) varied = XGetPixel(image, x, y) != first;
      }
      XDestroyImage(image);
    }
    if (varied) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollPause);
  }
}

TRgb TXClient::PixelAt(int x, int y) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  const unsigned long pixel = XGetPixel(image, 0, 0);
  // The masks tell where each colour lies in the pixel. With a red mask of 0xff0000, pixel
  // 0xecfdf5 gives 0xec0000, shifted by 16 to 0xec.
  const TRgb rgb{static_cast<int>((pixel & image->red_mask) >> ShiftOf(image->red_mask)),
                 static_cast<int>((pixel & image->green_mask) >> ShiftOf(image->green_mask)),
                 static_cast<int>((pixel & image->blue_mask) >> ShiftOf(image->blue_mask))};
  XDestroyImage(image);
  return rgb;
}

bool TXClient::SaveScreenshot(const TScreenArea& area, const std::filesystem::path& png) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, area.width, area.height);
  guchar* pixels = gdk_pixbuf_get_pixels(picture);
  // Rows may be padded, so a row starts at y * stride and not at y * width * 3.
  const int stride = gdk_pixbuf_get_rowstride(picture);
  const int red_shift = ShiftOf(image->red_mask);
  const int green_shift = ShiftOf(image->green_mask);
  const int blue_shift = ShiftOf(image->blue_mask);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      guchar* out = pixels + y * stride + x * 3;
      out[0] = static_cast<guchar>((pixel & image->red_mask) >> red_shift);
      out[1] = static_cast<guchar>((pixel & image->green_mask) >> green_shift);
      out[2] = static_cast<guchar>((pixel & image->blue_mask) >> blue_shift);
    }
  }
  XDestroyImage(image);
  // gdk_pixbuf_save does not create folders, so the screenshot folder is made on first use.
  std::filesystem::create_directories(png.parent_path());
  const gboolean saved = gdk_pixbuf_save(picture, png.c_str(), "png", nullptr, nullptr);
  g_object_unref(picture);
  return saved == TRUE;
}
