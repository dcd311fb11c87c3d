// Where MSpace bulk SMS sends go: ZEVARO_MSPACE_URL, else the stored "mspaceEndpoint", else MSpace's v2
// send-text address.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"

// The first of those that is not blank, trimmed and with one trailing "/" or "\" removed. settings may be
// null.
std::string MspaceEndpoint(const TJson* settings);

// The address without one trailing "/" or "\", if it ends with one.
std::string WithoutTrailingSlash(std::string url);
