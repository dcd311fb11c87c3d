#include "api/json_writer.h"

#include <charconv>

#include "api/json_text.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The escapes of the JSON library's writer for ASCII text.
void AppendEscapedAscii(std::string& out, char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default:
      if (static_cast<unsigned char>(c) < 0x20) {
        out += "\\u00";
        out += kHexDigits[(c >> 4) & 0xF];
        out += kHexDigits[c & 0xF];
      } else {
        out += c;
      }
  }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view value) {
  for (char c : value) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Text beyond ASCII goes through the library, which also replaces bytes that are not valid UTF-8.
      out += DumpJson(nlohmann::ordered_json(std::string(value)));
      return;
    }
  }
  out += '"';
  for (char c : value) AppendEscapedAscii(out, c);
  out += '"';
}

void AppendJsonInt(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}
