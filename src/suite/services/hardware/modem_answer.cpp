#include "suite/services/hardware/modem_answer.h"

#include "platform/serial_port.h"

namespace {

using TClock = std::chrono::steady_clock;

// The last line that holds something, once a line break has ended it; empty while a line is still arriving.
std::string_view LastCompleteLine(std::string_view answer) {
  if (answer.empty() || (answer.back() != '\r' && answer.back() != '\n')) return {};
  const std::size_t end = answer.find_last_not_of("\r\n");
  if (end == std::string_view::npos) return {};
  const std::size_t start = answer.find_last_of("\r\n", end);
  const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
  return answer.substr(from, end + 1 - from);
}

}  // namespace

bool IsCompleteModemAnswer(std::string_view answer, TModemAnswerEnd end) {
  if (answer.find("ERROR") != std::string_view::npos) return true;
  if (end == TModemAnswerEnd::kTextPrompt) {
    const std::size_t last = answer.find_last_not_of(' ');
    return last != std::string_view::npos && answer[last] == '>';
  }
  return LastCompleteLine(answer) == "OK";
}

std::string ReadModemAnswer(TSerialPort& port, std::chrono::milliseconds wait, TModemAnswerEnd end) {
  const TClock::time_point deadline = TClock::now() + wait;
  std::string answer;
  for (;;) {
    answer += port.ReadAvailable();
    if (IsCompleteModemAnswer(answer, end)) return answer;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
    if (left.count() <= 0) return answer;
    // Nothing more within the wait, or the device hung up.
    if (!port.WaitForInput(static_cast<int>(left.count()))) return answer + port.ReadAvailable();
  }
}
