// A serial line to a device such as a USB GSM modem: raw bytes at 115200 baud, 8 data bits, no parity, one
// stop bit, with time limits on writes and a read of whatever has arrived, as AT conversations need.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TSerialPort {
 public:
  TSerialPort() = default;
  ~TSerialPort();
  TSerialPort(const TSerialPort&) = delete;
  TSerialPort& operator=(const TSerialPort&) = delete;

  // Opens and configures the device (never as the program's controlling terminal, never handed on to
  // programs started later) and takes an advisory lock on it, so that two senders never interleave their
  // commands on one modem. False, with the reason in error, when any step fails; a device another sender
  // holds fails with "busy".
  bool Open(const std::string& device, std::string& error);
  bool IsOpen() const { return descriptor_ >= 0; }
  void Close();

  // Writes every byte within the limit; false on an error or when the limit passes first.
  bool Write(std::string_view bytes, int time_limit_ms);
  // Whatever the device has sent so far, without waiting for more.
  std::string ReadAvailable();
  // Waits until the device has sent something or the limit passes; true when there is something to read.
  bool WaitForInput(int time_limit_ms);

 private:
  int descriptor_ = -1;
};

// The serial devices where USB modems appear on this system (/dev/ttyUSB* and /dev/ttyACM*), sorted by name.
std::vector<std::string> ListSerialModemDevices();
