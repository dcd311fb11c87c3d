// Asking a serial device whether a GSM modem answers on it, and which one: its model (AT+GMM) and its IMEI
// (AT+CGSN).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct TModemRecord {
  std::string model;
  std::string port;  // the device path
  std::string imei;
  std::string status = "Ready";
};

// The model a device without a usable AT+GMM answer is listed under.
std::string GenericModemModel(const std::string& port);
// The first run of 15 digits in the AT+CGSN answer; empty when there is none.
std::string ImeiFromAnswer(std::string_view answer);
// The model in the AT+GMM answer: its lines without the echoed command and the final "OK", joined by blanks.
// Empty when the answer is empty, says "ERROR", or holds nothing else.
std::string ModelFromAnswer(std::string_view answer);

// Opens the device, asks for the model and then the IMEI, and closes it again. Nothing when the device
// cannot be opened (missing, not a serial line, or held by a sender); otherwise a record, also for a device
// that stayed silent. Gives up on a write that is not taken before the deadline.
std::optional<TModemRecord> ProbeModem(const std::string& device, std::chrono::steady_clock::time_point deadline);

// About how long one probe of a device that takes every write at once lasts: the two answer waits.
inline constexpr std::chrono::milliseconds kModemProbeDuration{180 + 220};
