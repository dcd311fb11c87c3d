#include "suite/services/support/open_url.h"

#include "common/text.h"
#include "platform/desktop_open.h"

std::string BrowserUrl(const std::string& url) {
  const std::string trimmed = Trim(url);
  const std::string lower = AsciiLower(trimmed);
  if (!StartsWith(lower, "https://") && !StartsWith(lower, "http://")) return "";
  for (const unsigned char c : trimmed) {
    // DEL counts with the other control characters: the opener may hand the URL on to other programs.
    if (c < 32 || c == 127 || c == '"' || c == '$' || c == '\'' || c == '`') return "";
  }
  return trimmed;
}

bool OpenUrl(const std::string& url) {
  const std::string checked = BrowserUrl(url);
  return !checked.empty() && OpenWithDesktop(checked);
}
