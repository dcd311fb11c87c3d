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

// How long a probe waits for each answer; a modem that has given its final result is not waited for further.
struct TModemProbeTiming {
  std::chrono::milliseconds model_wait{180};  // after AT+GMM
  std::chrono::milliseconds imei_wait{220};   // after AT+CGSN
  // About how long one probe of a silent device lasts: both waits.
  std::chrono::milliseconds Longest() const { return model_wait + imei_wait; }
};

// Opens the device, asks for the model and then the IMEI, and closes it again. Nothing when the device
// cannot be opened (missing, not a serial line, or held by a sender); otherwise a record, also for a device
// that stayed silent. Gives up on a write that is not taken before the deadline.
std::optional<TModemRecord> ProbeModem(const std::string& device, std::chrono::steady_clock::time_point deadline,
                                       const TModemProbeTiming& timing = {});
