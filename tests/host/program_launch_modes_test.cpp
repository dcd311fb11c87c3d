// The real executable's launch modes when a display is there: headless on request, the web-view window
// when its library lies in the runtime folder, and the default browser otherwise.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "host/file_reading.h"
#include "host/local_server_probe.h"
#include "host/program_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kExitTimeout{20000};
// No display server answers here; the program only looks at whether one is named.
const std::string kDisplay = "DISPLAY=:97";

struct TModeCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> environment;
  bool opens_browser;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const TModeCase& c, std::ostream* os) { *os << c.name; }

// ProgramTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class LaunchModeTest : public ProgramTest, public testing::WithParamInterface<TModeCase> {};

TEST_P(LaunchModeTest, ServesAndOpensTheBrowserOnlyWhenNotHeadless) {
  const auto& c = GetParam();
  // Comes before Start, which passes the folder of the script on to the program.
  InstallFakeXdgOpen();
  auto program = Start(c.args, c.environment);
  const std::string url = WaitForListening(*program);
  EXPECT_EQ(url, LocalUrl("127.0.0.1", port_));
  // No index page was installed, so whatever status comes back counts as serving; only 0 means no
  // answer.
  EXPECT_NE(HttpGet(url, "").status, 0);
  if (c.opens_browser) {
    // One argument, the address, and none of the program's sockets or files.
    EXPECT_EQ(XdgOpenArguments(), "1\n" + url + "\n");
    const std::string descriptors = XdgOpenDescriptors();
    // On Linux the link of a socket descriptor reads "socket:[number]". A browser that inherited
    // the listening socket would keep the port taken after the program had ended.
    EXPECT_EQ(descriptors.find("socket:"), std::string::npos) << descriptors;
    EXPECT_EQ(descriptors.find("gym_fit.sqlite3"), std::string::npos) << descriptors;
  } else {
    // The browser would have been started before the address was printed; give its script time to record.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(XdgOpenWasCalled());
  }
  program->Signal(SIGTERM);
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
  ExpectCheckpointedDatabase();
}

// Either display variable is enough to open the browser, and naming none serves headless. The name
// of the headless variable is matched in any case, but its value must be exactly "1": with "true"
// the browser still opens.
INSTANTIATE_TEST_SUITE_P(
    Table, LaunchModeTest,
    testing::Values(TModeCase{"DisplayOpensTheBrowser", {}, {kDisplay}, true},
                    TModeCase{"WaylandOpensTheBrowser", {}, {"WAYLAND_DISPLAY=wayland-0"}, true},
                    TModeCase{"NoDisplayServesHeadless", {}, {}, false},
                    TModeCase{"HeadlessSwitch", {"--server-only"}, {kDisplay}, false},
                    TModeCase{"HeadlessVariable", {}, {kDisplay, "ZEVARO_HEADLESS=1"}, false},
                    TModeCase{"HeadlessVariableAnySpelling", {}, {kDisplay, "Zevaro_Headless=1"}, false},
                    TModeCase{"HeadlessVariableMustBeExactlyOne", {}, {kDisplay, "ZEVARO_HEADLESS=true"}, true}),
    [](const testing::TestParamInfo<TModeCase>& info) { return std::string(info.param.name); });

class WebViewModeTest : public ProgramTest {
 protected:
  // Call this before the start: it creates the runtime folder itself, since the program has not
  // run yet. The tests here use 1 for a window that is shown and then closed, and 0 for one that
  // cannot be shown.
  void InstallWebView(int result) {
    fs::create_directories(app_dir_);
    fs::copy_file(FAKE_WEBVIEW_LIBRARY, app_dir_ / "libzevaro_webview.so");
    std::ofstream(app_dir_ / "webview_result") << result;
  }
};

TEST_F(WebViewModeTest, ClosingTheWindowShutsDownInOrder) {
  InstallWebView(1);
  InstallFakeXdgOpen();
  auto program = Start({}, {kDisplay});
  // No signal is sent, so the exit has to follow from the window closing.
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
  const std::string app_dir = app_dir_.string() + "/";
  // The whole record is compared, so a changed title, address, size or folder fails. The folder is
  // expected with a trailing slash.
  EXPECT_EQ(ReadWholeFile(app_dir_ / "webview_call.txt"),
            "Zevaro Fit \u2014 Gym, Fitness Studio & Sports Club Manager\n" + LocalUrl("127.0.0.1", port_) +
                "\n1380\n860\n" + app_dir + "\n\n");
  EXPECT_FALSE(XdgOpenWasCalled());
  ExpectCheckpointedDatabase();
}

TEST_F(WebViewModeTest, WindowThatCannotShowFallsBackToTheBrowser) {
  InstallWebView(0);
  InstallFakeXdgOpen();
  auto program = Start({}, {kDisplay});
  const std::string url = WaitForListening(*program);
  // Shows that the window was tried first, so the browser is a fallback and not the first choice.
  EXPECT_TRUE(fs::exists(app_dir_ / "webview_call.txt"));
  EXPECT_EQ(XdgOpenArguments(), "1\n" + url + "\n");
  program->Signal(SIGTERM);
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0) << program->Stderr();
}

// The library is in place, would succeed, and a display is named, so only the switch can keep it
// from being called.
TEST_F(WebViewModeTest, HeadlessNeverLoadsTheLibrary) {
  InstallWebView(1);
  auto program = Start({"--headless"}, {kDisplay});
  WaitForListening(*program);
  EXPECT_FALSE(fs::exists(app_dir_ / "webview_call.txt"));
  program->Signal(SIGTERM);
  EXPECT_EQ(program->WaitForExit(kExitTimeout), 0);
}

}  // namespace
