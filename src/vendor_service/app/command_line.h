// The service's command line. The admin token is deliberately not an option: a command line is visible to
// every user of the machine (ps, /proc), so the token comes from the environment or a file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vendor_service/app/vendor_config.h"

struct TCommandLine {
  TVendorConfig config;
  std::optional<std::filesystem::path> admin_token_file;
  bool help = false;
  // Not empty: the command line is unusable, and this says why.
  std::string error;
};

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();
