/*
 * Opens a pseudo-terminal pair and keeps both ends: the controller end, through which the test
 * reads and answers, and an extra open of the device end. The constructor sets the device to raw
 * mode before any tested code can open it by path. Reading and answering then work directly on the
 * controller.
 */
#include "support/fake_serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

TFakeSerialDevice::TFakeSerialDevice() {
  controller_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controller_ < 0 || grantpt(controller_) != 0 || unlockpt(controller_) != 0) {
    throw std::runtime_error("no pseudo-terminal available");
  }
  char name[128];
  if (ptsname_r(controller_, name, sizeof name) != 0) throw std::runtime_error("pseudo-terminal has no name");
  device_path_ = name;
  keep_open_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Raw on both sides, so that bytes pass unchanged (no echo, no line editing, CR stays CR).
  termios settings{};
  // Terminal settings belong to the device, not to one descriptor, so they also hold for the
  // tested code's own open.
  if (keep_open_ >= 0 && tcgetattr(keep_open_, &settings) == 0) {
    cfmakeraw(&settings);
    tcsetattr(keep_open_, TCSANOW, &settings);
  }
}

TFakeSerialDevice::~TFakeSerialDevice() {
  if (keep_open_ >= 0) ::close(keep_open_);
  if (controller_ >= 0) ::close(controller_);
}

std::string TFakeSerialDevice::Read(int wait_ms) {
  std::string received;
  pollfd wait{controller_, POLLIN, 0};
  int timeout = wait_ms;
  while (::poll(&wait, 1, timeout) > 0 && (wait.revents & POLLIN) != 0) {
    char buffer[512];
    const ssize_t count = ::read(controller_, buffer, sizeof buffer);
    if (count <= 0) break;
    received.append(buffer, static_cast<std::size_t>(count));
    // Only the first poll waits; later ones just drain what is already there. With 600 bytes
    // pending, at least two reads are needed, as one takes at most 512.
    timeout = 0;
  }
  return received;
}

void TFakeSerialDevice::Answer(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(controller_, bytes.data(), bytes.size());
    if (written <= 0) throw std::runtime_error("could not answer as the serial device");
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}
