// The page a print with no content prints, so staff can see that the desk reaches the printer.
#pragma once

#include <string>

struct TTestPageFacts {
  std::string app_name;
  std::string title;
  std::string machine_id;
  std::string timestamp;     // "yyyy-mm-dd hh:nn:ss"
  std::string printer_name;  // empty for the system default printer
};

// The page's lines separated by CR LF, the last of them empty.
std::string BuildTestPage(const TTestPageFacts& facts);
