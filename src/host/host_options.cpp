/*
 * Turns the argument list into options in one pass from left to right. ParseHostOptions splits
 * each argument into a name and a value and refuses unknown names; ApplyValue then checks the
 * value and stores it. Values are stored as they are read, so a repeated option keeps its last
 * value, and after a failure the options may already hold the earlier ones.
 */
#include "host/host_options.h"

#include <arpa/inet.h>

#include "host/launch_mode.h"
#include "common/text.h"

namespace {

bool IsIpv4Literal(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool ApplyValue(const std::string& name, const std::string& value, THostOptions& options, std::string& error) {
  if (name == "--app-dir") {
    if (value.empty()) {
      error = "--app-dir needs a folder";
      return false;
    }
    options.app_dir = value;
    return true;
  }
  if (name == "--port") {
    const auto port = ParseDecimalInt(value);
    if (!port || *port < 1 || *port > THostOptions::kHighestFirstPort) {
      error = "--port needs a port number from 1 to " + std::to_string(THostOptions::kHighestFirstPort) +
              ", not \"" + value + "\"";
      return false;
    }
    options.first_port = *port;
    return true;
  }
  // Only --bind gets this far, since the caller lets just three names through.
  if (!IsIpv4Literal(value)) {
    error = "--bind needs an IPv4 address such as 0.0.0.0 or 127.0.0.1, not \"" + value + "\"";
    return false;
  }
  options.bind_address = value;
  return true;
}

}  // namespace

bool ParseHostOptions(const std::vector<std::string>& args, THostOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (IsHeadlessSwitch(arg)) continue;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a mistake in a later argument is still reported instead of the help
      // text.
      options.show_help = true;
      continue;
    }
    std::string name = arg;
    std::string value;
    bool has_value = false;
    // Splits at the first equals sign, so "--app-dir=/srv/a=b" keeps "/srv/a=b" as its value.
    if (const auto equals = arg.find('='); StartsWith(arg, "--") && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      // Kept apart from the value itself: "--port=" has a value, an empty one, and is refused
      // rather than taking the next argument.
      has_value = true;
    }
    if (name != "--app-dir" && name != "--port" && name != "--bind") {
      error = "unknown argument \"" + arg + "\"";
      return false;
    }
    if (!has_value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      // Moving the index on keeps the loop from reading the value as an option of its own.
      value = args[++i];
    }
    if (!ApplyValue(name, value, options, error)) return false;
  }
  return true;
}

std::string HostUsageText() {
  return "Usage: zevaro-fit [options]\n"
         "\n"
         "Starts the Zevaro Fit club server. With a display (DISPLAY or WAYLAND_DISPLAY) it opens the\n"
         "interface in the web-view window, or in the default browser beside a small window that stops\n"
         "the program when closed; without one it serves headless.\n"
         "\n"
         "Options:\n"
         "  --headless, --headless-server, --server-only\n"
         "                     serve only: no window or browser; print the address and keep serving\n"
         "                     (also when the environment variable ZEVARO_HEADLESS is \"1\")\n"
         "  --app-dir DIR      runtime folder holding data/, backups/, updates/ and ui/\n"
         "                     (default: the folder of the executable; an installed copy that cannot\n"
         "                     write there uses $XDG_DATA_HOME/zevaro-fit, else ~/.local/share/zevaro-fit)\n"
         "  --port N           first port tried, 1 to 65520; the next 15 are tried when it is taken\n"
         "                     (default 19027)\n"
         "  --bind ADDRESS     IPv4 address to listen on (default 0.0.0.0, every interface)\n"
         "  -h, --help         show this text and exit\n"
         "\n"
         "SIGINT (Ctrl+C) and SIGTERM stop the server and close the database cleanly.\n";
}
