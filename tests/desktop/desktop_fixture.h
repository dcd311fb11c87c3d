// Fixture for tests of the real program's windows on the test X server: the program started with that
// display, a stand-in xdg-open that keeps a line per call, and the folder the screenshots go to.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/virtual_display.h"
#include "desktop/x_client.h"
#include "host/program_fixture.h"

inline constexpr const char* kProgramTitle = "Zevaro Fit \u2014 Gym, Fitness Studio & Sports Club Manager";
inline constexpr const char* kControllerTitle =
    "Zevaro Fit \u2014 Gym, Fitness Studio & Sports Club Manager \u2014 Engine Running";

class DesktopProgramTest : public ProgramTest {
 protected:
  // Waits, not measures: WebKit's first start on a busy machine is slow.
  static constexpr std::chrono::milliseconds kWindowTimeout{60000};
  static constexpr std::chrono::milliseconds kExitTimeout{30000};

  DesktopProgramTest();
  void SetUp() override;

  // zevaro-fit with the test display, the runtime folder and the first port, then extra_args.
  std::unique_ptr<TRunningProgram> StartOnDisplay(const std::vector<std::string>& extra_args = {});

  void InstallRecordingOpener();
  // The addresses xdg-open was called with, in order.
  std::vector<std::string> OpenerCalls() const;
  // True once xdg-open has been called count times, within timeout.
  bool WaitForOpenerCalls(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

  // The build folder's screenshots/ + name.
  static std::filesystem::path ScreenshotPath(const std::string& name);

  TXClient x_;
};
