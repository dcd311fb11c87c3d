// The service's idea of now, in Unix seconds. Tests replace it to reach a lock's end or a room's idle limit
// without waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using TVendorClock = std::function<std::int64_t()>;

// The system clock.
std::int64_t SystemUnixSeconds();

// "yyyy-mm-dd hh:nn:ss" in UTC.
std::string UtcTimeText(std::int64_t unix_seconds);
