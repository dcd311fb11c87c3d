// The printer queues of this PC as CUPS lists them: the queue name, where it prints to, whether it is the
// default destination and whether it takes jobs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TZevaroManager;

inline constexpr const char* kUnknownPrinterPort = "USB/Spooler";

struct TPrinterQueue {
  std::string name;
  std::string port = kUnknownPrinterPort;  // the queue's device URI
  bool is_default = false;
  bool disabled = false;  // shown as "Offline"
};

// The queues in the text `lpstat -d -p -v` prints in the C locale, in the order of its "printer" lines.
// Lines it does not know (lpstat's own complaints such as "lpstat: No destinations added." or "lpstat:
// Scheduler is not running.", the indented reasons under a disabled queue) are passed over.
std::vector<TPrinterQueue> ParsePrinterQueues(std::string_view lpstat_output);

// Asks lpstat, within the time limit. Nothing when lpstat is missing, fails or runs out of time: a listing it
// could not finish is not trusted.
std::vector<TPrinterQueue> ListPrinterQueues(const TZevaroManager& manager, int time_limit_ms);
