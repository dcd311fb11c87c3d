// The real program without a web view on a display: the browser opens with the controller window beside
// it, the window's open button opens the browser again, and closing the window ends the program in order.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/desktop_fixture.h"
#include "host/local_server_probe.h"

namespace {

// The layout the window is drawn in, relative to its top-left corner.
constexpr TScreenArea kOpenButton{18, 98, 210, 36};
constexpr TScreenArea kQuitButton{244, 98, 200, 36};

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const auto& text : texts) joined += "[" + text + "] ";
  return joined;
}

void ClickMiddleOf(TXClient& x, const TScreenArea& window, const TScreenArea& button) {
  x.Click(window.x + button.x + button.width / 2, window.y + button.y + button.height / 2);
}

class ControllerProgramTest : public DesktopProgramTest {};

TEST_F(ControllerProgramTest, ShowsTheWindowAndOpensTheBrowserAtOnceAndOnEveryPress) {
  InstallRecordingOpener();
  auto program = StartOnDisplay();
  const auto window = x_.WaitForWindow(kControllerTitle, kWindowTimeout);
  ASSERT_TRUE(window) << Joined(x_.ShownTitles()) << program->Stderr();
  const std::string url = LocalUrl("127.0.0.1", port_);
  ASSERT_TRUE(WaitForOpenerCalls(1));
  EXPECT_EQ(OpenerCalls(), std::vector<std::string>{url});

  const TScreenArea area = x_.AreaOf(*window);
  EXPECT_EQ(area.x, 180);
  EXPECT_EQ(area.y, 180);
  EXPECT_EQ(area.width, 480);
  EXPECT_EQ(area.height, 190);
  // Not resizable: the window asks for one size only, and for no maximise button.
  const TSizeLimits limits = x_.SizeLimitsOf(*window);
  EXPECT_EQ(limits.min_width, 480);
  EXPECT_EQ(limits.max_width, 480);
  EXPECT_EQ(limits.min_height, 190);
  EXPECT_EQ(limits.max_height, 190);
  EXPECT_EQ(x_.AllowedFunctions(*window), kMotifFunctionMove | kMotifFunctionMinimize | kMotifFunctionClose);
  EXPECT_EQ(x_.TextProperty(*window, "WM_WINDOW_ROLE"), "ZevaroEngineControllerWin");
  EXPECT_TRUE(x_.WaitUntilDrawn(area, kWindowTimeout));
  EXPECT_TRUE(x_.SaveScreenshot(area, ScreenshotPath("controller_window.png")));

  for (std::size_t calls = 2; calls <= 3; ++calls) {
    ClickMiddleOf(x_, area, kOpenButton);
    EXPECT_TRUE(WaitForOpenerCalls(calls)) << calls;
  }
  EXPECT_EQ(OpenerCalls(), std::vector<std::string>(3, url));
  EXPECT_EQ(HttpGet(url, "api/state").status, 200);

  x_.RequestClose(*window);
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
  ExpectCheckpointedDatabase();
}

struct TCloseCase {
  const char* name;
  std::function<void(TXClient&, TXWindow)> close;
};

void PrintTo(const TCloseCase& c, std::ostream* os) { *os << c.name; }

class ControllerCloseTest : public DesktopProgramTest, public testing::WithParamInterface<TCloseCase> {};

// "Save" in the quit button is the orderly shutdown: what the desk saved is in the database file itself
// afterwards, not left in the write-ahead log.
TEST_P(ControllerCloseTest, EndsTheProgramWithTheDatabaseCheckpointed) {
  InstallRecordingOpener();
  auto program = StartOnDisplay();
  const auto window = x_.WaitForWindow(kControllerTitle, kWindowTimeout);
  ASSERT_TRUE(window) << Joined(x_.ShownTitles()) << program->Stderr();
  const std::string url = LocalUrl("127.0.0.1", port_);
  ASSERT_EQ(HttpPost(url, "api/settings", R"({"tagline":"Open till late"})").status, 200);
  ASSERT_GT(WalSize(), 0u);

  GetParam().close(x_, *window);
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
  ExpectCheckpointedDatabase();
  SQLite::Database db(DatabasePath().string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(db.execAndGet("SELECT tagline FROM settings WHERE id = 1").getString(), "Open till late");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControllerCloseTest,
    testing::Values(TCloseCase{"CloseBox", [](TXClient& x, TXWindow window) { x.RequestClose(window); }},
                    TCloseCase{"SaveAndQuitButton",
                               [](TXClient& x, TXWindow window) { ClickMiddleOf(x, x.AreaOf(window), kQuitButton); }}),
    [](const testing::TestParamInfo<TCloseCase>& info) { return std::string(info.param.name); });

}  // namespace
