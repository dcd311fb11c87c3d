#include "suite/services/messaging/modem_send.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "common/text.h"
#include "platform/serial_port.h"
#include "suite/services/json_fields.h"
#include "suite/services/messaging/modem_port.h"
#include "suite/services/messaging/sms_log.h"
#include "suite/services/suite_text.h"

namespace {

using TClock = std::chrono::steady_clock;

std::vector<std::string> CommaSeparatedParts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Only "+" and digits may stand between the quotes of AT+CMGS: a quote or line end would end the command.
bool IsDialableNumber(const std::string& number) {
  if (number.size() < 2 || number.front() != '+') return false;
  return std::all_of(number.begin() + 1, number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One AT conversation on the port for one number, within the attempt limit from opening to closing.
class TModemAttempt {
 public:
  TModemAttempt(const std::string& port, const TModemTiming& timing)
      : port_(port), timing_(timing), deadline_(TClock::now() + std::chrono::milliseconds(timing.attempt_limit_ms)) {}

  bool Send(const std::string& number, const std::string& text) {
    std::string error;
    if (!serial_.Open(port_, error)) return Failed("could not open the port: " + error);
    if (!Step("AT+CMGF=1\r", timing_.text_mode_wait_ms) ||
        !Step("AT+CMGS=\"" + number + "\"\r", timing_.number_wait_ms) ||
        !Step(text + "\x1a", timing_.message_wait_ms)) {
      return Failed("no room to write within the time limit");
    }
    const std::string answer = serial_.ReadAvailable();
    serial_.Close();
    // A modem answers every command (an echo, "OK", the "> " prompt); silence means nothing took the message.
    if (answer.empty()) return Failed("no answer");
    if (answer.find("ERROR") != std::string::npos) return Failed("the modem answered ERROR");
    return true;
  }

 private:
  int MillisecondsLeft() const {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - TClock::now()).count());
  }

  bool Step(const std::string& bytes, int wait_ms) {
    const int left = MillisecondsLeft();
    if (left <= 0 || !serial_.Write(bytes, std::min(timing_.write_limit_ms, left))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, std::min(wait_ms, MillisecondsLeft()))));
    return MillisecondsLeft() > 0;
  }

  bool Failed(const std::string& why) {
    serial_.Close();
    std::cerr << "[suite] GSM modem on " << port_ << ": " << why << std::endl;
    return false;
  }

  const std::string& port_;
  const TModemTiming& timing_;
  const TClock::time_point deadline_;
  TSerialPort serial_;
};

}  // namespace

std::string ModemMessageText(std::string_view message) {
  std::string text;
  text.reserve(message.size());
  for (char c : message) {
    if (c != '\x1a' && c != '\x1b') text.push_back(c);
  }
  return text;
}

TMessagingReply SendViaModem(TZevaroManager& manager, const TJson& request, const TJson& settings,
                             const std::string& recipients, const std::string& message,
                             const TModemTiming& timing) {
  std::string port = Trim(TextMember(request, "modemPort"));
  if (port.empty()) port = Trim(TextMember(settings, "modemPort"));
  // The port can come with the request: anything but a serial device is treated as no port at all and never
  // opened.
  if (port.empty() || !IsModemDevicePath(port)) {
    if (!port.empty()) std::cerr << "[suite] GSM modem: refused port \"" << port << "\"" << std::endl;
    return MessagingError(422, kNoModemPort);
  }

  const std::vector<std::string> parts = CommaSeparatedParts(recipients);
  const std::string text = ModemMessageText(message);
  const int total = static_cast<int>(parts.size());
  int sent = 0;
  for (const std::string& part : parts) {
    const std::string number = NormalizePhone(part);
    if (number.empty()) continue;
    if (!IsDialableNumber(number)) {
      std::cerr << "[suite] GSM modem on " << port << ": skipped a number that is not dialable" << std::endl;
      continue;
    }
    // Each number waits for any other send on this port to finish; its time limit starts once it has the port.
    const std::lock_guard<std::mutex> turn(ModemPortMutex(port));
    if (TModemAttempt(port, timing).Send(number, text)) ++sent;
  }

  if (sent == 0) {
    return MessagingError(422, "The GSM modem on " + port + " did not respond to AT+CMGS. Check SIM card & signal.");
  }
  const std::string counts = std::to_string(sent) + "/" + std::to_string(total);
  RecordSmsSend(manager, "GSM Modem (" + port + ")", "Sent", counts + " message(s) sent through the modem", total);
  TJson body = TJson::object();
  body["ok"] = true;
  body["channel"] = "modem";
  body["sentCount"] = sent;
  body["totalCount"] = total;
  body["message"] = "Sent " + std::to_string(sent) + " of " + std::to_string(total) + " SMS through the GSM modem on " +
                    port + ".";
  return {200, std::move(body)};
}
