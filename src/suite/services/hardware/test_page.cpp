/*
 * Lays the given facts out between fixed rules and captions; the time and names come from the
 * caller, so the same facts give the same page.
 */
#include "suite/services/hardware/test_page.h"

#include <vector>

#include "common/text.h"
#include "suite/services/suite_version.h"

std::string BuildTestPage(const TTestPageFacts& facts) {
  const std::string double_rule(40, '=');
  const std::string single_rule(40, '-');
  const std::vector<std::string> lines = {
      double_rule,
      "  " + AsciiUpper(facts.app_name),
      "  " + facts.title,
      double_rule,
      "Workstation : " + facts.machine_id,
      "Timestamp   : " + facts.timestamp,
      "Printer     : " + (facts.printer_name.empty() ? std::string("System Default") : facts.printer_name),
      single_rule,
      "Hardware printer communication verified!",
      "Powered by Zevaro Code Solutions",
      kVendorWebsite,
      double_rule,
      "",
  };
  std::string page;
  // Breaks go between lines, so the empty last entry makes the page end in CR LF; SpoolText then
  // adds one more, which leaves a blank line after the closing rule.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) page += "\r\n";
    page += lines[i];
  }
  return page;
}
