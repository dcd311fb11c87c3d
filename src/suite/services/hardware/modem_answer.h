// Reading a GSM modem's answer to an AT command: what it sends until its final result, or until the
// command's wait has passed.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

class TSerialPort;

enum class TModemAnswerEnd {
  kFinalResult,  // "OK" or an error ("ERROR", "+CMS ERROR: 500", ...)
  kTextPrompt,   // the "> " of AT+CMGS asking for the text, or an error
};

// True once the answer holds what ends it.
bool IsCompleteModemAnswer(std::string_view answer, TModemAnswerEnd end);

// Collects what the modem sends until the answer is complete or the wait has passed. A modem answers well
// within the waits, so stopping at its final result spares the rest of the wait without losing anything; a
// modem slower than the wait is read as far as it got, as after a plain wait.
std::string ReadModemAnswer(TSerialPort& port, std::chrono::milliseconds wait,
                            TModemAnswerEnd end = TModemAnswerEnd::kFinalResult);
