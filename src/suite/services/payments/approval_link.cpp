/*
 * Checks a trimmed payment link's scheme and characters before handing it to the desktop.
 */
#include "suite/services/payments/approval_link.h"

#include "platform/desktop_open.h"
#include "suite/services/suite_text.h"

bool OpenPaymentPage(const std::string& link) {
  const std::string url = Trim(link);
  const std::string lower = AsciiLower(url);
  if (!StartsWith(lower, "https://") && !StartsWith(lower, "http://")) return false;
  for (const char c : url) {
    // Compared unsigned, since bytes above 127 can be negative as plain char.
    if (static_cast<unsigned char>(c) < 32 || c == '"' || c == '$' || c == '\'' || c == '`') return false;
  }
  return OpenWithDesktop(url);
}
