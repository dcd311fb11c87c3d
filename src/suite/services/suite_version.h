// The suite's version and platform word, shown in the info document and sent to the vendor service in the
// User-Agent header and the update check, and the vendor's web site that the info document and the printer
// test page name.
#pragma once

inline constexpr const char* kSuiteVersion = "1.2.0";
inline constexpr const char* kSuitePlatformName = "linux-x64";
inline constexpr const char* kVendorWebsite = "https://zevarocode.com";
