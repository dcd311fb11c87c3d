// The root URL of the vendor's web service that the update check, ticket sync and provider requests use.
#pragma once

#include <string>

// ZEVARO_API_BASE, trimmed and without one trailing "/" or "\", when it is set and not blank; otherwise
// provider_hosts::kVendorService. Read on every call, so a changed variable counts from the next request.
std::string ApiBase();
