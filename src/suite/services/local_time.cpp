/*
 * Formats wall-clock time through the thread-safe localtime_r, and reads the steady clock for the
 * plain counter, which clock changes do not move.
 */
#include "suite/services/local_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

std::string LocalTimestampNow() { return LocalTimeText(std::time(nullptr)); }

std::string LocalTimeText(std::int64_t unix_seconds, const char* format) {
  const auto when = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  // strftime returns 0 when the result does not fit in 64 bytes, which gives an empty string.
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

std::string LocalMillisecondStampNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  char tail[8];
  // Padded to three digits so that the stamp keeps its 17 digits and sorts as text: 7 ms becomes
  // "007".
  std::snprintf(tail, sizeof tail, "%03d", static_cast<int>(milliseconds));
  return std::string(text) + tail;
}

std::int64_t MillisecondsSinceStart() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
