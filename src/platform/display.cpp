/*
 * Looks for either display variable; one that is set but empty counts as missing.
 */
#include "platform/display.h"

#include "platform/environment.h"

bool HasGraphicalDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const auto value = EnvironmentValue(variable);
    if (value && !value->empty()) return true;
  }
  return false;
}
