/*
 * Turns the program's arguments into a TCommandLine: settings on top of the defaults in
 * TVendorConfig, or an error text. A table maps each option name to a function that checks and
 * stores its value, and one loop splits the arguments into names and values and calls it. Parsing
 * stops at the first error, so the config may then be half filled and the caller must look at
 * error before using it. The admin token file is only noted by path here, not read.
 */
#include "vendor_service/app/command_line.h"

#include <functional>
#include <map>

#include "common/text.h"

namespace {

constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;

// Accepts plain digits only: no sign, space or unit, and not zero. Leading zeros pass, so "007"
// gives 7.
std::optional<std::uint64_t> PositiveNumber(const std::string& text) {
  // Twelve digits reach at most 999,999,999,999, so the multiplication below cannot overflow 64
  // bits.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value == 0) return std::nullopt;
  return value;
}

}  // namespace

// The defaults are written out by hand, so a changed default in the config structs has to be
// changed here as well.
std::string UsageText() {
  return "Usage: zevaro-vendor [options]\n"
         "\n"
         "The vendor service club programs talk to: support tickets and error reports, software updates, the\n"
         "remote backup vault and the team-sync relay with its phone page at /room/.\n"
         "\n"
         "  --bind ADDRESS            address to listen on (default 127.0.0.1)\n"
         "  --port PORT               port to listen on (default 19080)\n"
         "  --data-dir FOLDER         database and vault files (default ./zevaro-vendor-data; made owner-only)\n"
         "  --releases-dir FOLDER     published releases: FOLDER/<version>/<platform>/zevaro-fit, optional\n"
         "                            FOLDER/<version>/<platform>/zevaro-shell.js, FOLDER/<version>/notes.txt\n"
         "  --public-url URL          base of the download addresses in the update manifest\n"
         "                            (default http://<bind>:<port>)\n"
         "  --admin-token-file FILE   file holding the admin page's token; or set ZEVARO_VENDOR_ADMIN_TOKEN.\n"
         "                            Without either, the admin page is off.\n"
         "  --vault-max-upload-mib N  largest backup accepted, in MiB of Base64 text (default 256)\n"
         "  --vault-max-backups N     backups kept per identity (default 20)\n"
         "  --vault-quota-mib N       MiB of backups kept per identity (default 2048)\n"
         "  --help                    this text\n";
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  TVendorConfig& config = line.config;
  // Each function returns false for an unusable value, which the loop turns into the error. Some
  // store the value before judging it, which does no harm because the error makes the whole result
  // unusable. They write to line and config by reference and so must not outlive this call.
  const std::map<std::string, std::function<bool(const std::string&)>> options{
      {"--bind", [&](const std::string& value) { config.bind = value; return !value.empty(); }},
      {"--port",
       [&](const std::string& value) {
         const std::optional<int> port = ParseDecimalInt(value);
         if (!port || *port < 1 || *port > 65535) return false;
         config.port = *port;
         return true;
       }},
      {"--data-dir", [&](const std::string& value) { config.data_dir = value; return !value.empty(); }},
      {"--releases-dir", [&](const std::string& value) { config.releases_dir = value; return !value.empty(); }},
      {"--public-url",
       [&](const std::string& value) {
         config.public_url = value;
         return StartsWith(value, "http://") || StartsWith(value, "https://");
       }},
      {"--admin-token-file", [&](const std::string& value) { line.admin_token_file = value; return !value.empty(); }},
      {"--vault-max-upload-mib",
       [&](const std::string& value) {
         const auto mib = PositiveNumber(value);
         if (!mib || *mib > 4096) return false;
         config.vault.upload_bytes = static_cast<std::size_t>(*mib * kMebibyte);
         return true;
       }},
      {"--vault-max-backups",
       [&](const std::string& value) {
         const auto count = PositiveNumber(value);
         if (!count || *count > 100'000) return false;
         config.vault.backups_per_identity = static_cast<std::size_t>(*count);
         return true;
       }},
      {"--vault-quota-mib",
       [&](const std::string& value) {
         const auto mib = PositiveNumber(value);
         // The bound keeps the product in range: 2^30 MiB times 2^20 is 2^50 bytes, well within 64
         // bits.
         if (!mib || *mib > (std::uint64_t{1} << 30)) return false;
         config.vault.bytes_per_identity = *mib * kMebibyte;
         return true;
       }},
  };

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    const std::size_t equals = name.find('=');
    if (StartsWith(name, "--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // Parsing goes on after help, so a later bad option still sets error beside it.
    if (name == "--help" || name == "-h") {
      line.help = true;
      continue;
    }
    // Tested after the split, so "--admin-token=x" is caught too, and before the table, so the
    // user learns why instead of reading "unknown option". The message does not repeat the value.
    if (name == "--admin-token") {
      line.error = "--admin-token is not accepted (a command line is visible to other users); set "
                   "ZEVARO_VENDOR_ADMIN_TOKEN or use --admin-token-file.";
      return line;
    }
    const auto option = options.find(name);
    if (option == options.end()) {
      line.error = "unknown option " + name;
      return line;
    }
    if (!value) {
      if (i + 1 >= arguments.size()) {
        line.error = name + " needs a value";
        return line;
      }
      // Takes the next argument as it stands, even one starting with "--", and moves i past it so
      // that it is not read as an option.
      value = arguments[++i];
    }
    // An option given twice is applied twice, and the later value wins.
    if (!option->second(*value)) {
      line.error = "unusable value for " + name;
      return line;
    }
  }
  return line;
}
