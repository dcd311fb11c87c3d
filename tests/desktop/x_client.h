// Test helper: a client of the test display that finds the program's windows, reads what the X server
// knows of them, clicks into them as a mouse would, closes them as a window manager's close box does, and
// takes pictures of them.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
using TXWindow = unsigned long;

struct TScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct TRgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

struct TSizeLimits {
  int min_width = 0;
  int min_height = 0;
  int max_width = 0;  // 0 when the window names no maximum
  int max_height = 0;
};

class TXClient {
 public:
  explicit TXClient(const std::string& display_name);
  ~TXClient();
  TXClient(const TXClient&) = delete;
  TXClient& operator=(const TXClient&) = delete;

  bool Connected() const { return display_ != nullptr; }

  // The titles of the top-level windows that are shown.
  std::vector<std::string> ShownTitles();
  // The shown top-level window with exactly this title, waiting up to timeout for it.
  std::optional<TXWindow> WaitForWindow(const std::string& title, std::chrono::milliseconds timeout);
  // True once no shown window has this title any more, within timeout.
  bool WaitUntilGone(const std::string& title, std::chrono::milliseconds timeout);

  // Where the window lies on the screen, its frame excluded.
  TScreenArea AreaOf(TXWindow window);
  // A text property such as "WM_WINDOW_ROLE"; empty when the window has none.
  std::string TextProperty(TXWindow window, const char* name);
  TSizeLimits SizeLimitsOf(TXWindow window);
  // The functions a window asks its window manager to offer (the Motif hints' function bits), or nothing
  // when it leaves that to the window manager.
  std::optional<unsigned long> AllowedFunctions(TXWindow window);

  // Moves the pointer to the screen position and presses and releases the first button there.
  void Click(int x, int y);
  // Moves the pointer to the screen position, where the window below it gets the keyboard (no window
  // manager gives any window the focus), and presses and releases Return.
  void PressReturnAt(int x, int y);
  // Sends the window the WM_DELETE_WINDOW request that a window manager sends for its close box.
  void RequestClose(TXWindow window);
  // True once the part of the screen shows more than one colour (a window freshly mapped is blank until its
  // program has drawn it), within timeout.
  bool WaitUntilDrawn(const TScreenArea& area, std::chrono::milliseconds timeout);
  // The colour shown at a screen position.
  TRgb PixelAt(int x, int y);
  // Writes the part of the screen as a PNG file.
  bool SaveScreenshot(const TScreenArea& area, const std::filesystem::path& png);

 private:
  std::optional<TXWindow> FindShown(const std::string& title);
  std::string TitleOf(TXWindow window);

  Display* display_ = nullptr;
};

// The function bits of the Motif window manager hints.
inline constexpr unsigned long kMotifFunctionResize = 1UL << 1;
inline constexpr unsigned long kMotifFunctionMove = 1UL << 2;
inline constexpr unsigned long kMotifFunctionMinimize = 1UL << 3;
inline constexpr unsigned long kMotifFunctionMaximize = 1UL << 4;
inline constexpr unsigned long kMotifFunctionClose = 1UL << 5;
