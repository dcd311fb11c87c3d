/*
 * Drives a serial device through one non-blocking descriptor, which the methods share as the sign
 * of an open port. Open takes the lock before Configure changes the line, so a port locked by
 * another sender is left as it was, and stores the descriptor only when both succeed. After that,
 * WaitForInput says when data has come and ReadAvailable drains it, while Write uses poll to wait
 * for room.
 */
#include "platform/serial_port.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace {

bool Configure(int descriptor, std::string& error) {
  termios settings{};
  if (tcgetattr(descriptor, &settings) != 0) {
    error = std::string("not a serial device: ") + std::strerror(errno);
    return false;
  }
  cfmakeraw(&settings);
  // CSIZE must be cleared before CS8 is set, since it masks the whole size field.
  settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS);
  settings.c_cflag |= CS8 | CLOCAL | CREAD;
  // With both at 0 a read returns at once even when nothing has arrived.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (cfsetispeed(&settings, B115200) != 0 || cfsetospeed(&settings, B115200) != 0 ||
      tcsetattr(descriptor, TCSANOW, &settings) != 0) {
    error = std::string("could not set 115200 8N1: ") + std::strerror(errno);
    return false;
  }
  // Drops bytes that were queued before the settings took effect.
  tcflush(descriptor, TCIOFLUSH);
  return true;
}

}  // namespace

TSerialPort::~TSerialPort() { Close(); }

bool TSerialPort::Open(const std::string& device, std::string& error) {
  Close();
  error.clear();
  const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = std::strerror(errno);
    return false;
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    error = errno == EWOULDBLOCK ? "busy" : std::strerror(errno);
    ::close(descriptor);
    return false;
  }
  if (!Configure(descriptor, error)) {
    ::close(descriptor);
    return false;
  }
  descriptor_ = descriptor;
  return true;
}

void TSerialPort::Close() {
  if (descriptor_ < 0) return;
  ::close(descriptor_);  // also releases the lock
  descriptor_ = -1;
}

bool TSerialPort::Write(std::string_view bytes, int time_limit_ms) {
  if (descriptor_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms);
  // The limit is checked only after a write that takes nothing, so a limit of 0 still sends what
  // the device accepts at once.
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{descriptor_, POLLOUT, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
  }
  return true;
}

std::string TSerialPort::ReadAvailable() {
  std::string received;
  if (descriptor_ < 0) return received;
  char buffer[512];
  for (;;) {
    const ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
    if (count > 0) {
      received.append(buffer, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    break;  // nothing more for now (EAGAIN), the other end closed, or an error
  }
  return received;
}

bool TSerialPort::WaitForInput(int time_limit_ms) {
  if (descriptor_ < 0) return false;
  pollfd wait{descriptor_, POLLIN, 0};
  // A negative limit would make poll wait without end, so it is raised to 0.
  const int ready = ::poll(&wait, 1, std::max(0, time_limit_ms));
  return ready > 0 && (wait.revents & POLLIN) != 0;
}

std::vector<std::string> ListSerialModemDevices() {
  std::vector<std::string> devices;
  std::error_code error;
  // A /dev that can't be opened gives an empty list through this error code instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0) devices.push_back(entry.path().string());
  }
  // Plain text order: ttyACM0, then ttyUSB0, ttyUSB10, ttyUSB2.
  std::sort(devices.begin(), devices.end());
  return devices;
}
