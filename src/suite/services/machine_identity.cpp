#include "suite/services/machine_identity.h"

#include <string>

#include "platform/environment.h"
#include "suite/services/sha256_hex.h"
#include "suite/services/suite_text.h"

std::string ComputeMachineId(const std::string& app_dir) {
  // Four values and three separators; a variable that is not set counts as empty.
  const std::string names = EnvironmentValue("COMPUTERNAME").value_or("") + "|" +
                            EnvironmentValue("HOSTNAME").value_or("") + "|" + EnvironmentValue("USER").value_or("") +
                            "|" + EnvironmentValue("USERNAME").value_or("");
  const std::string hashed = std::string(kMachineIdLabel) + names + "|" + app_dir;
  return "ZVM-" + AsciiUpper(Sha256Hex(hashed).substr(0, 12));
}
