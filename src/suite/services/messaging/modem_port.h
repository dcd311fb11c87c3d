// Which device paths a GSM modem send may open, and the in-process turn-taking on each of them. The port can
// come with the request, so only serial devices are ever opened.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

// "/dev/tty" followed by a device name that starts with a letter and holds only letters, digits and "_"
// (ttyUSB0, ttyACM1, ttyS0, ttyAMA0), or "/dev/pts/" followed by digits (the pseudo-terminals modem tools
// and tests use). Virtual consoles (/dev/tty1), the controlling terminal (/dev/tty) and every other path
// are refused.
bool IsModemDevicePath(std::string_view port);

// One mutex per port path for the life of the program, so that two sends in this program take turns on a
// modem instead of the second finding the port busy.
std::mutex& ModemPortMutex(const std::string& port);
