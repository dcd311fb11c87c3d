// The real program with the web-view library beside it: one window showing the program's page, whose
// script talks to the program's API; other sites go to the browser; closing the window ends the program
// in order, without the controller window or the browser as a fallback.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>

#include "desktop/desktop_fixture.h"
#include "host/file_reading.h"
#include "host/local_server_probe.h"

namespace fs = std::filesystem;

namespace {

// Saves a setting through the API, shows the answer, then follows a link to another site (a closed port
// on this machine, so nothing is fetched should the window load it itself).
std::string RoundTripPage(int foreign_port) {
  return R"(<!doctype html><html><body style="font: 32px sans-serif; background: #ecfdf5">
<h1 id="result">Saving...</h1>
<script>
fetch('/api/settings', {method: 'POST', headers: {'Content-Type': 'application/json'},
                        body: JSON.stringify({tagline: 'Saved from the window'})})
  .then((reply) => reply.json())
  .then((answer) => {
    document.getElementById('result').textContent = 'Saved: ' + answer.settings.tagline;
    setTimeout(() => { location.href = 'http://127.0.0.1:)" +
         std::to_string(foreign_port) + R"(/elsewhere'; }, 200);
  })
  .catch((error) => { document.getElementById('result').textContent = 'Failed: ' + error; });
</script></body></html>)";
}

class WebViewWindowTest : public DesktopProgramTest {
 protected:
  void InstallWebView() {
    fs::create_directories(app_dir_ / "ui");
    fs::copy_file(WEBVIEW_LIBRARY, app_dir_ / "libzevaro_webview.so");
  }
  std::string TaglineServed(const std::string& url) {
    const THttpAnswer state = HttpGet(url, "api/state");
    const auto at = state.body.find("\"tagline\":\"");
    if (at == std::string::npos) return "";
    const auto start = at + 11;
    return state.body.substr(start, state.body.find('"', start) - start);
  }
  bool WaitForTagline(const std::string& url, const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
    while (TaglineServed(url) != expected) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
  }
  // True once the colour at the window-relative point passes the check, within the window time-out.
  bool WaitForColour(const TScreenArea& window, int x, int y, const std::function<bool(const TRgb&)>& check) {
    const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
    while (!check(x_.PixelAt(window.x + x, window.y + y))) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
  }
  bool NoControllerWindow() {
    const auto titles = x_.ShownTitles();
    return std::find(titles.begin(), titles.end(), kControllerTitle) == titles.end();
  }
};

TEST_F(WebViewWindowTest, PageScriptReachesTheStoreAndClosingTheWindowShutsDownInOrder) {
  InstallWebView();
  const int foreign_port = port_ + 1;  // the fixture's pair: free, and the program took the first one
  std::ofstream(app_dir_ / "ui" / "index.html") << RoundTripPage(foreign_port);
  InstallRecordingOpener();
  auto program = StartOnDisplay();
  const auto window = x_.WaitForWindow(kProgramTitle, kWindowTimeout);
  ASSERT_TRUE(window) << program->Stderr();
  const TScreenArea area = x_.AreaOf(*window);
  EXPECT_EQ(area.width, 1380);
  EXPECT_EQ(area.height, 860);

  const std::string url = LocalUrl("127.0.0.1", port_);
  EXPECT_TRUE(WaitForTagline(url, "Saved from the window")) << program->Stderr();
  ASSERT_TRUE(WaitForOpenerCalls(1)) << program->Stderr();
  EXPECT_EQ(OpenerCalls(), std::vector<std::string>{"http://127.0.0.1:" + std::to_string(foreign_port) + "/elsewhere"});
  // The page stays when the other site goes to the browser: its background is still drawn.
  const auto page_background = [](const TRgb& c) { return c.red == 0xec && c.green == 0xfd && c.blue == 0xf5; };
  EXPECT_TRUE(WaitForColour(area, 700, 600, page_background));
  EXPECT_TRUE(x_.SaveScreenshot(area, ScreenshotPath("webview_round_trip.png")));

  x_.RequestClose(*window);
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
  EXPECT_TRUE(NoControllerWindow());
  EXPECT_EQ(OpenerCalls().size(), 1u) << "the browser was opened as a fallback";
  ExpectCheckpointedDatabase();
  SQLite::Database db(DatabasePath().string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(db.execAndGet("SELECT tagline FROM settings WHERE id = 1").getString(), "Saved from the window");
}

// The interface the build made, drawn by WebKit: its green header shows once its script has rendered it.
TEST_F(WebViewWindowTest, ShowsTheClubInterface) {
  InstallWebView();
  for (const auto& file : fs::directory_iterator(UI_BUILD_FOLDER)) {
    fs::copy_file(file.path(), app_dir_ / "ui" / file.path().filename());
  }
  InstallRecordingOpener();
  auto program = StartOnDisplay();
  const auto window = x_.WaitForWindow(kProgramTitle, kWindowTimeout);
  ASSERT_TRUE(window) << program->Stderr();
  const TScreenArea area = x_.AreaOf(*window);
  const auto green = [](const TRgb& c) { return c.green > c.red + 40 && c.green > c.blue + 20; };
  EXPECT_TRUE(WaitForColour(area, 4, 4, green)) << program->Stderr();
  // The dashboard's membership banner, drawn once the club's figures have arrived; the picture is taken
  // either way.
  WaitForColour(area, 400, 160, green);
  EXPECT_TRUE(x_.SaveScreenshot(area, ScreenshotPath("webview_interface.png")));
  x_.RequestClose(*window);
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
  ExpectCheckpointedDatabase();
}

// A download the page starts (as the interface does for exports) asks where to save it, starting in the
// user's Downloads folder under the page's name for it; Enter saves it there.
TEST_F(WebViewWindowTest, DownloadsAreSavedWhereTheSaveDialogSays) {
  InstallWebView();
  std::ofstream(app_dir_ / "ui" / "index.html") << R"(<!doctype html><html><body><script>
const link = document.createElement('a');
link.href = URL.createObjectURL(new Blob(['member_no,name\nGF-1001,Amy\n'], {type: 'text/csv'}));
link.download = 'members.csv';
document.body.append(link);
link.click();
</script></body></html>)";
  const fs::path home = temp_.Path() / "home";
  fs::create_directories(home / ".config");
  fs::create_directories(home / "Downloads");
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
  InstallRecordingOpener();
  auto program = Start({}, {"DISPLAY=" + SharedDisplay().Name(), "NO_AT_BRIDGE=1", "HOME=" + home.string(),
                            "XDG_CONFIG_HOME=" + (home / ".config").string()});
  const auto window = x_.WaitForWindow(kProgramTitle, kWindowTimeout);
  ASSERT_TRUE(window) << program->Stderr();
  const auto dialog = x_.WaitForWindow("Save File", kWindowTimeout);
  ASSERT_TRUE(dialog) << program->Stderr();
  const TScreenArea area = x_.AreaOf(*dialog);
  EXPECT_TRUE(x_.WaitUntilDrawn(area, kWindowTimeout));
  EXPECT_TRUE(x_.SaveScreenshot(area, ScreenshotPath("webview_save_dialog.png")));

  x_.PressReturnAt(area.x + area.width / 2, area.y + area.height / 2);
  const fs::path saved = home / "Downloads" / "members.csv";
  const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
  while (ReadWholeFile(saved).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(ReadWholeFile(saved), "member_no,name\nGF-1001,Amy\n") << program->Stderr();
  EXPECT_TRUE(x_.WaitUntilGone("Save File", kWindowTimeout));

  x_.RequestClose(*window);
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
}

}  // namespace
