// The identity this installation shows to the vendor service and to other desks on the club's network.
#pragma once

#include <string>
#include <string_view>

// Mixed into the hash so that the identity differs from other products hashing the same names.
inline constexpr std::string_view kMachineIdLabel = "ZVRMACHN1|";
static_assert(kMachineIdLabel.size() == 10);

// "ZVM-" and 12 upper-case hexadecimal digits, derived from the computer and user names in the environment
// and the program folder: stable for one user and folder on one machine, different after a move.
std::string ComputeMachineId(const std::string& app_dir);
