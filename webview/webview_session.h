// What every window of one web-view run shares: the address of the program it shows.
#pragma once

#include <string>

struct TWebViewSession {
  // The address the program's interface was opened at; its origin is the only one shown inside.
  std::string local_url;
};
