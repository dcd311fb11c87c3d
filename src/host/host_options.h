// The program's command line: the headless switches, the runtime folder, the first port and the listening
// address, read into one value before anything starts.
#pragma once

#include <string>
#include <vector>

struct THostOptions {
  static constexpr int kDefaultFirstPort = 19027;
  // The server may move up to fifteen ports past the first one, and every one of them must exist.
  static constexpr int kHighestFirstPort = 65535 - 15;

  bool show_help = false;
  // Runtime folder given with --app-dir; empty means the executable's own folder.
  std::string app_dir;
  int first_port = kDefaultFirstPort;
  // Every IPv4 interface by default, so phones on the club's network reach the desk PC.
  std::string bind_address = "0.0.0.0";
};

// Reads the arguments (program path excluded). Accepts "--app-dir DIR", "--port N" and "--bind ADDRESS",
// each also as "--name=value", "--help" and "-h", and the headless switches (decided by IsHeadlessLaunch).
// False with a one-line message for anything else, a missing value, a port outside 1..kHighestFirstPort
// or an address that is not an IPv4 literal.
bool ParseHostOptions(const std::vector<std::string>& args, THostOptions& options, std::string& error);

// The text that --help prints.
std::string HostUsageText();
