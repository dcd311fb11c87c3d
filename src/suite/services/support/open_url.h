// Opening a web page in the PC's default browser for the interface (help links, payment pages).
#pragma once

#include <string>

inline constexpr const char* kBrowserUrlRefused = "Invalid or unsupported browser URL.";

// The trimmed URL, when it starts with "http://" or "https://" (any case) and holds no control character,
// double quote, "$", apostrophe or backtick; nothing usable otherwise (empty).
std::string BrowserUrl(const std::string& url);

// Hands the checked URL to the desktop's opener as one argument, without waiting. False when the URL is
// refused or the opener could not be started.
bool OpenUrl(const std::string& url);
