/*
 * Answers the local date and time from the machine's clock unless a frozen moment is set, with one
 * mutex guarding that moment so that threads may freeze, release and read it at once.
 */
#include "store/clock.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace {

std::mutex clock_mutex;
std::optional<TLocalDateTime> frozen_moment;

TLocalDateTime MachineNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

TLocalDateTime TClubClock::Now() {
  {
    std::lock_guard<std::mutex> guard(clock_mutex);
    if (frozen_moment) return *frozen_moment;
  }
  return MachineNow();
}

std::chrono::sys_days TClubClock::Today() {
  const TLocalDateTime now = Now();
  return std::chrono::sys_days{std::chrono::year{now.year} / std::chrono::month{static_cast<unsigned>(now.month)} /
                               std::chrono::day{static_cast<unsigned>(now.day)}};
}

void TClubClock::Freeze(const TLocalDateTime& moment) {
  std::lock_guard<std::mutex> guard(clock_mutex);
  frozen_moment = moment;
}

void TClubClock::Release() {
  std::lock_guard<std::mutex> guard(clock_mutex);
  frozen_moment.reset();
}
