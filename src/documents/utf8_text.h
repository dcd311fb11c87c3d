// Lengths and cuts of UTF-8 text counted in characters (code points), so that a cut never splits a
// character: receipts and reports are laid out by character, and club texts carry dashes and accents.
#pragma once

#include <string>
#include <string_view>

size_t CharCount(std::string_view text);
// The first `count` characters (all of the text when it is shorter).
std::string CharPrefix(std::string_view text, size_t count);
// Everything after the first `count` characters (empty when the text is shorter).
std::string CharsAfter(std::string_view text, size_t count);
// The 0-based character index `index` as a byte offset (the text's size when past the end).
size_t CharOffset(std::string_view text, size_t index);
