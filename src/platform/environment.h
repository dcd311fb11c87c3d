// Read access to the process environment; the only unit that reads it.
#pragma once

#include <optional>
#include <string>

// The value of the variable with exactly this name, or nothing when it is not set.
std::optional<std::string> EnvironmentValue(const std::string& name);
// As EnvironmentValue, but the name is matched without regard to ASCII case, because some switches are
// documented for systems whose variable names are case-blind. An exact match wins over other spellings.
std::optional<std::string> EnvironmentValueAnyCase(const std::string& name);
