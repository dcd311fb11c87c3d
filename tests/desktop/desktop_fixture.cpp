#include "desktop/desktop_fixture.h"

#include <sstream>
#include <thread>

#include "host/file_reading.h"

namespace fs = std::filesystem;

DesktopProgramTest::DesktopProgramTest() : x_(SharedDisplay().Name()) {}

void DesktopProgramTest::SetUp() {
  // Checked before the connection because Xlib takes an empty name to mean the DISPLAY of the
  // environment.
  ASSERT_FALSE(SharedDisplay().Name().empty()) << SharedDisplay().Error();
  ASSERT_TRUE(x_.Connected()) << "cannot connect to " << SharedDisplay().Name();
}

std::unique_ptr<TRunningProgram> DesktopProgramTest::StartOnDisplay(const std::vector<std::string>& extra_args) {
  // No accessibility bus runs here; without this GTK waits for one at start-up.
  return Start(extra_args, {"DISPLAY=" + SharedDisplay().Name(), "NO_AT_BRIDGE=1"});
}

void DesktopProgramTest::InstallRecordingOpener() {
  // "$*" joins the arguments with spaces, so one call makes one line.
  InstallStandIn("xdg-open", "printf '%s\\n' \"$*\" >> '" + (temp_.Path() / "opened.txt").string() + "'\n");
}

std::vector<std::string> DesktopProgramTest::OpenerCalls() const {
  std::istringstream lines(ReadWholeFile(temp_.Path() / "opened.txt"));
  std::vector<std::string> calls;
  for (std::string line; std::getline(lines, line);) calls.push_back(line);
  return calls;
}

// Returns as soon as there are at least count calls; a test that needs an exact number compares
// OpenerCalls itself.
bool DesktopProgramTest::WaitForOpenerCalls(std::size_t count, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (OpenerCalls().size() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

fs::path DesktopProgramTest::ScreenshotPath(const std::string& name) { return fs::path(SCREENSHOT_DIR) / name; }
