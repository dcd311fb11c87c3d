// A pseudo-terminal that stands in for a serial device such as a GSM modem: the code under test opens
// DevicePath() like /dev/ttyUSB0, and the test plays the device on the other end, reading what was sent and
// answering.
#pragma once

#include <string>
#include <string_view>

class TFakeSerialDevice {
 public:
  TFakeSerialDevice();
  ~TFakeSerialDevice();
  TFakeSerialDevice(const TFakeSerialDevice&) = delete;
  TFakeSerialDevice& operator=(const TFakeSerialDevice&) = delete;

  // The device path to hand to the code under test.
  const std::string& DevicePath() const { return device_path_; }
  // What the code under test has written so far and this side has not yet read, waiting up to the limit
  // for the first byte.
  std::string Read(int wait_ms = 0);
  // Sends bytes as the device.
  void Answer(std::string_view bytes);

 private:
  int controller_ = -1;
  int keep_open_ = -1;  // our own open of the device, so that it stays readable between the tested opens
  std::string device_path_;
};
