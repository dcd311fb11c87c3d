// zevaro-vendor: the self-hostable vendor service.
#include <iostream>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/environment.h"
#include "platform/owner_only_files.h"
#include "platform/private_file.h"
#include "platform/shutdown_signals.h"
#include "vendor_service/app/command_line.h"
#include "vendor_service/app/vendor_service.h"

namespace {

constexpr std::size_t kLongestToken = 4096;

// The admin token from the environment or the token file; nothing when neither gives one. Throws when the
// file is named but unusable, so a typo does not silently leave the page off.
std::optional<std::string> AdminToken(const std::optional<std::filesystem::path>& token_file) {
  // A named file decides alone: when it fails, the environment is not tried. A file holding
  // nothing but white space counts as empty.
  if (token_file) {
    const std::optional<std::string> content = ReadPrivateFile(*token_file, kLongestToken);
    const std::string token = content ? Trim(*content) : std::string{};
    if (token.empty()) throw std::runtime_error("the admin token file is missing or empty");
    return token;
  }
  const std::optional<std::string> variable = EnvironmentValue("ZEVARO_VENDOR_ADMIN_TOKEN");
  // A variable that is set but blank counts as no token, so the admin page stays off.
  if (variable && !Trim(*variable).empty()) return Trim(*variable);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  BlockShutdownSignals();
  // Comes before the service is built, so that the files it creates fall under this setting.
  MakeNewFilesOwnerOnly();
  TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // Help wins over a parse error and exits with 0. A bad command line exits with 2, and failures
  // after this point with 1.
  if (line.help) {
    std::cout << UsageText();
    return 0;
  }
  if (!line.error.empty()) {
    std::cerr << "zevaro-vendor: " << line.error << "\n\n" << UsageText();
    return 2;
  }
  try {
    line.config.admin_token = AdminToken(line.admin_token_file);
    // These values are copied because the config is moved into the service below, while the
    // messages still need them.
    const std::string bind = line.config.bind;
    const int port = line.config.port;
    const bool admin_page = line.config.admin_token.has_value();
    TVendorService service(std::move(line.config));
    if (!service.Listen(port)) {
      std::cerr << "zevaro-vendor: cannot listen on " << bind << ":" << port << std::endl;
      return 1;
    }
    // Set up once listening has succeeded and before Serve, which holds this thread until the
    // service stops. The callback refers to the local service.
    WatchShutdownSignals([&service](int) { service.Stop(); });
    std::cerr << "zevaro-vendor: listening on " << bind << ":" << port
              << (admin_page ? " (admin page on)" : " (admin page off: no admin token)") << std::endl;
    service.Serve();
    std::cerr << "zevaro-vendor: stopped" << std::endl;
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "zevaro-vendor: " << error.what() << std::endl;
    return 1;
  }
}
