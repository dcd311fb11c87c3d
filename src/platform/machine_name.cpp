/*
 * Reads the host name into a zeroed buffer whose last byte is withheld from gethostname, so the
 * text is always terminated.
 */
#include "platform/machine_name.h"

#include <unistd.h>

#include <climits>

std::string ReadMachineName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}
