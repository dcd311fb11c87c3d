// Text typed into a search box, matched as a fragment by SQL LIKE: "%", "_" and "\" the user typed are
// characters, never wildcards. The query must say ESCAPE '\'.
#pragma once

#include <string>
#include <string_view>

inline std::string LikeFragmentPattern(std::string_view text) {
  std::string pattern = "%";
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}
