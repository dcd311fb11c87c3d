#include "suite/services/hardware/printer_queues.h"

#include <map>

#include "common/text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr std::string_view kPrinterLine = "printer ";
constexpr std::string_view kDeviceLine = "device for ";
constexpr std::string_view kDefaultLine = "system default destination: ";

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::vector<TPrinterQueue> ParsePrinterQueues(std::string_view lpstat_output) {
  std::vector<TPrinterQueue> queues;
  std::map<std::string, std::string, std::less<>> devices;
  std::string default_queue;
  for (const std::string_view line : Lines(lpstat_output)) {
    // "printer Office is idle.  enabled since ..." / "printer Till disabled since ... -"; queue names hold no
    // blanks, so the name ends at the first one.
    if (StartsWith(line, kPrinterLine)) {
      const std::string_view rest = line.substr(kPrinterLine.size());
      const std::size_t blank = rest.find(' ');
      if (blank == 0 || blank == std::string_view::npos) continue;
      TPrinterQueue queue;
      queue.name = std::string(rest.substr(0, blank));
      queue.disabled = StartsWith(rest.substr(blank + 1), "disabled");
      queues.push_back(std::move(queue));
    } else if (StartsWith(line, kDeviceLine)) {
      // "device for Office: ipp://printer.local/ipp/print"
      const std::string_view rest = line.substr(kDeviceLine.size());
      const std::size_t colon = rest.find(": ");
      if (colon == 0 || colon == std::string_view::npos) continue;
      const std::string uri = Trim(rest.substr(colon + 2));
      if (!uri.empty()) devices[std::string(rest.substr(0, colon))] = uri;
    } else if (StartsWith(line, kDefaultLine)) {
      default_queue = Trim(line.substr(kDefaultLine.size()));
    }
  }
  for (TPrinterQueue& queue : queues) {
    const auto device = devices.find(queue.name);
    if (device != devices.end()) queue.port = device->second;
    queue.is_default = !default_queue.empty() && queue.name == default_queue;
  }
  return queues;
}

std::vector<TPrinterQueue> ListPrinterQueues(const TZevaroManager& manager, int time_limit_ms) {
  // lpstat words its lines in the user's language; the C locale gives the English ones parsed above. env
  // sets it for lpstat alone, still without a shell.
  std::string output;
  if (!manager.RunProcess("env", {"LC_ALL=C", "lpstat", "-d", "-p", "-v"}, output, time_limit_ms)) {
    // lpstat ends with a failure status when it has nothing to list ("No destinations added.") as well as
    // when the scheduler is down; either way there is no queue to show.
    return {};
  }
  return ParsePrinterQueues(output);
}
