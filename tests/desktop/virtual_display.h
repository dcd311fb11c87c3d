// Test helper: an X server of the tests' own (Xvfb), so the program's windows can be shown, driven and
// photographed on a machine without a screen.
#pragma once

#include <sys/types.h>

#include <string>

class TVirtualDisplay {
 public:
  // Starts Xvfb on a free display number with a 1600 x 1000 screen and waits until it accepts clients.
  TVirtualDisplay();
  // Ends the server.
  ~TVirtualDisplay();
  TVirtualDisplay(const TVirtualDisplay&) = delete;
  TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

  // ":N", or empty when the server did not come up (Error() says why).
  const std::string& Name() const { return name_; }
  const std::string& Error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string error_;
};

// One server for the whole test program, started on first use: GTK keeps its connection to the display
// it was first initialised on for the life of the process.
const TVirtualDisplay& SharedDisplay();
