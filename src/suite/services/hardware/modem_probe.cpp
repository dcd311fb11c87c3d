#include "suite/services/hardware/modem_probe.h"

#include <algorithm>
#include <thread>

#include "common/text.h"
#include "platform/serial_port.h"

namespace {

constexpr int kWriteLimitMs = 500;
constexpr std::chrono::milliseconds kModelWait{180};
constexpr std::chrono::milliseconds kImeiWait{220};
constexpr std::size_t kImeiDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int WriteLimitMs(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 1, kWriteLimitMs));
}

}  // namespace

std::string GenericModemModel(const std::string& port) { return "Serial / USB GSM Modem (" + port + ")"; }

std::string ImeiFromAnswer(std::string_view answer) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    run = IsDigit(answer[i]) ? run + 1 : 0;
    if (run == kImeiDigits) return std::string(answer.substr(i + 1 - kImeiDigits, kImeiDigits));
  }
  return {};
}

std::string ModelFromAnswer(std::string_view answer) {
  if (answer.find("ERROR") != std::string_view::npos) return {};
  // Taken line by line: removing every "OK" from the whole text would cut it out of a model name as well
  // ("NOKIA" would become "NIA").
  std::string model;
  while (!answer.empty()) {
    const std::size_t end = answer.find_first_of("\r\n");
    const std::string line = Trim(answer.substr(0, end));
    answer.remove_prefix(end == std::string_view::npos ? answer.size() : end + 1);
    if (line.empty() || line == "OK" || SameTextIgnoringCase(line, "AT+GMM")) continue;
    if (!model.empty()) model += ' ';
    model += line;
  }
  return model;
}

std::optional<TModemRecord> ProbeModem(const std::string& device, std::chrono::steady_clock::time_point deadline) {
  TSerialPort port;
  std::string error;
  if (!port.Open(device, error)) return std::nullopt;

  TModemRecord record;
  record.port = device;
  record.model = GenericModemModel(device);
  // A device that takes no command is still a serial line a modem may sit on; it is listed under the
  // generic name, as one that answers in a way not understood.
  if (port.Write("AT+GMM\r\n", WriteLimitMs(deadline))) {
    std::this_thread::sleep_for(kModelWait);
    const std::string model_answer = port.ReadAvailable();
    if (port.Write("AT+CGSN\r\n", WriteLimitMs(deadline))) {
      std::this_thread::sleep_for(kImeiWait);
      record.imei = ImeiFromAnswer(port.ReadAvailable());
    }
    const std::string model = ModelFromAnswer(model_answer);
    if (!model.empty()) record.model = model;
  }
  port.Close();
  return record;
}
