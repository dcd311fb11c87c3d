// Substring checks over generated documents.
#pragma once

#include <string>

inline bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

inline size_t CountOf(const std::string& text, const std::string& piece) {
  size_t count = 0;
  // Resuming one past each match counts overlapping ones too: "aa" is found twice in "aaa", at 0
  // and 1.
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}
