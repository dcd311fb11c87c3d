// Clock readings the suite writes into its data: local timestamps and a millisecond counter for new ids.
#pragma once

#include <cstdint>
#include <string>

// The local time now as "yyyy-mm-dd hh:nn:ss".
std::string LocalTimestampNow();
// The local time of a Unix time (seconds) in a strftime format, "%Y-%m-%d %H:%M:%S" for the usual stamp.
std::string LocalTimeText(std::int64_t unix_seconds, const char* format = "%Y-%m-%d %H:%M:%S");
// The local time now to the millisecond as 17 digits, "yyyymmddhhnnsszzz", the tail of generated record ids.
std::string LocalMillisecondStampNow();
// Milliseconds on a clock that never goes back (since system start on Linux).
std::int64_t MillisecondsSinceStart();
