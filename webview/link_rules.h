// Which addresses the program's window shows itself and which it leaves to the user's browser: the window
// is for the club's own pages, served by the program on this machine, and nothing else.
#pragma once

#include <string>

enum class TLinkTarget {
  kInside,   // shown in the window
  kBrowser,  // opened in the default browser instead
  kBlocked,  // neither: a scheme the desktop's opener could turn into running a local file
};

// True when both addresses are http(s) with the same scheme, host and port (the default port of the
// scheme when none is named). Anything unparsable is no match.
bool IsSameOrigin(const std::string& address, const std::string& other);

// Where a navigation to target goes, for a window showing the program at local_url. Pages of the program's
// own origin, and the addresses a page makes for itself (blob:, data:, about:, javascript:), stay inside;
// other web pages, mail and phone links go to the browser; every other scheme (file: among them) is
// blocked.
TLinkTarget ClassifyNavigation(const std::string& target, const std::string& local_url);
