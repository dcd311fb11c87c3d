// The club's one source of "today" and "now" (local time). Every date rule of the store reads the time
// through here, so tests can pin the clock to a fixed day and moment.
#pragma once

#include <chrono>

struct TLocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class TClubClock {
 public:
  // The current local date and time: the fixed moment when one is set, else the machine's clock.
  static TLocalDateTime Now();
  static std::chrono::sys_days Today();

  // Pins the clock (tests); Release() returns to the machine's clock.
  static void Freeze(const TLocalDateTime& moment);
  static void Release();
};
