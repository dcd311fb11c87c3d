/*
 * Turns a base64 data URI into its media type and raw bytes. ParseBase64DataUri checks what stands
 * before the first comma and hands the rest to DecodeBase64, which gathers six bits per symbol and
 * emits a byte once eight are waiting. Broken input gives nothing, not the bytes decoded so far.
 */
#include "api/data_uri.h"

#include <algorithm>

#include "common/text.h"

namespace {

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  unsigned buffer = 0;
  int bits = 0;
  std::size_t symbols = 0;
  std::size_t padding = 0;
  for (const char c : text) {
    if (IsBlank(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int value = Base64Value(c);
    if (value < 0 || padding > 0) return std::nullopt;  // padding only at the very end
    ++symbols;
    // Bits already emitted stay in the buffer until they shift out at the top; the mask below
    // hides them. "TW" is 19 and 22, so the buffer is 1238, and 1238 >> 4 gives 77, 'M', with four
    // bits waiting.
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  // A last group of one symbol holds no whole byte; padding, when sent, completes the group of four.
  if (symbols % 4 == 1 || padding > 2 || (padding > 0 && (symbols + padding) % 4 != 0)) return std::nullopt;
  return bytes;
}

std::optional<TDataUri> ParseBase64DataUri(std::string_view uri) {
  const std::string head = AsciiLower(uri.substr(0, std::min<std::size_t>(uri.size(), 5)));
  if (head != "data:") return std::nullopt;
  const auto comma = uri.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  // Only this part is lowered; in the base64 itself case carries value.
  const std::string meta = AsciiLower(uri.substr(5, comma - 5));
  if (!meta.ends_with(";base64")) return std::nullopt;
  auto bytes = DecodeBase64(uri.substr(comma + 1));
  if (!bytes) return std::nullopt;
  const std::string mime = Trim(std::string_view(meta).substr(0, meta.find(';')));
  return TDataUri{mime, std::move(*bytes)};
}
