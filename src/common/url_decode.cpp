/*
 * Turns percent escapes back into bytes in one pass from left to right. DecodeUrl tries each
 * escape through HexNumber, which changes nothing in the output, so a failed attempt simply falls
 * back to copying the percent sign. Decoded output is never scanned again: "%2B" stays a plus even
 * when plus_as_space is set.
 */
#include "common/url_decode.h"

namespace {

bool HexDigit(char c, int& value) {
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else {
    return false;
  }
  return true;
}

bool HexNumber(std::string_view text, std::size_t at, std::size_t digits, int& value) {
  // Checked before any digit is read, so an escape cut off by the end of the text fails here.
  if (at + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    int digit = 0;
    if (!HexDigit(text[i], digit)) return false;
    value = value * 16 + digit;
  }
  return true;
}

// A code point below 0x10000 in UTF-8; surrogate halves have no encoding of their own and give nothing.
void AppendUtf8(int code, std::string& out) {
  // Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | ((code >> 6) & 0x1F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0xD800 || code >= 0xE000) {
    out += static_cast<char>(0xE0 | ((code >> 12) & 0xF));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string DecodeUrl(std::string_view text, bool plus_as_space) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    int value = 0;
    if (c == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 'u' && HexNumber(text, i + 2, 4, value)) {
        AppendUtf8(value, decoded);
        // Five here and one from the loop skip the six characters of "%uXXXX".
        i += 5;
      } else if (text[i + 1] != 'u' && HexNumber(text, i + 1, 2, value)) {
        decoded += static_cast<char>(value);
        i += 2;
      } else {
        decoded += c;
      }
    } else if (plus_as_space && c == '+') {
      decoded += ' ';
    } else {
      decoded += c;
    }
  }
  return decoded;
}
