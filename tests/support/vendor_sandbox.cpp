// Compiled into every test program: before main, the vendor service's address is pointed at a loopback port
// where nothing listens, unless the run already names one, so that the update check every server and
// program runs shortly after start-up never leaves the machine; the programs the tests start inherit it.
// A test that talks to the vendor sets its own address (or, like the fake providers, maps the default one).
#include <stdlib.h>

namespace {

// Port 1 needs privileges to listen on, so a connection there is refused at once.
constexpr const char* kClosedVendorAddress = "http://127.0.0.1:1";

class TVendorSandbox {
 public:
  TVendorSandbox() { setenv("ZEVARO_API_BASE", kClosedVendorAddress, 0); }
};

const TVendorSandbox sandbox;

}  // namespace
