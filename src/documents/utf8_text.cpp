/*
 * Finds character positions by skipping continuation bytes; both cutting functions rely on
 * CharOffset for their byte position.
 */
#include "documents/utf8_text.h"

namespace {

// Continuation bytes have the form 10xxxxxx. "é" is C3 A9, so only C3 counts.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

size_t CharCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if (!IsContinuationByte(c)) ++count;
  }
  return count;
}

size_t CharOffset(std::string_view text, size_t index) {
  size_t seen = 0;
  for (size_t offset = 0; offset < text.size(); ++offset) {
    if (IsContinuationByte(text[offset])) continue;
    if (seen == index) return offset;
    ++seen;
  }
  return text.size();
}

// CharOffset never exceeds the size, so substr cannot throw.
std::string CharPrefix(std::string_view text, size_t count) {
  return std::string(text.substr(0, CharOffset(text, count)));
}

std::string CharsAfter(std::string_view text, size_t count) {
  return std::string(text.substr(CharOffset(text, count)));
}
