// Numbers written with a full stop and a fixed count of decimals, whatever the machine's locale (CSV
// fields and report cells are read by other programs).
#pragma once

#include <string>

std::string FixedDecimals(double value, int decimals);
