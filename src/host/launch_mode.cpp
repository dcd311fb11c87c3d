/*
 * Decides on headless mode from two sources, either of which is enough: a switch among the
 * arguments or the environment variable.
 */
#include "host/launch_mode.h"

#include <algorithm>

#include "platform/environment.h"
#include "common/text.h"

bool IsHeadlessSwitch(const std::string& arg) {
  const std::string folded = AsciiLower(Trim(arg));
  return folded == "--headless" || folded == "--headless-server" || folded == "--server-only";
}

bool IsHeadlessLaunch(const std::vector<std::string>& args, const std::optional<std::string>& headless_variable) {
  if (std::any_of(args.begin(), args.end(), IsHeadlessSwitch)) return true;
  // Only the exact text "1" counts; "true" or "0" has no effect.
  return headless_variable.has_value() && *headless_variable == "1";
}

bool IsHeadlessLaunch(const std::vector<std::string>& args) {
  return IsHeadlessLaunch(args, EnvironmentValueAnyCase("ZEVARO_HEADLESS"));
}
