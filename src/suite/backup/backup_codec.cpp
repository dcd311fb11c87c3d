#include "suite/backup/backup_codec.h"

#include <openssl/evp.h>

#include <array>

#include "suite/services/sha256_hex.h"

namespace {

// 6-bit value of each Base64 character; -1 for the rest.
constexpr std::array<signed char, 256> kSextets = [] {
  std::array<signed char, 256> table{};
  table.fill(-1);
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
  return table;
}();

// EVP_EncodeBlock counts in int; whole groups of three keep each chunk's output free of padding.
constexpr std::size_t kEncodeChunkBytes = 3 * 1024 * 1024;

}  // namespace

std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

std::string BytesToHex(std::string_view bytes) { return HexText(bytes); }

bool HexToBytes(std::string_view text, std::string& bytes) {
  bytes.clear();
  return !text.empty() && BytesFromHex(text, bytes);
}

std::size_t Base64EncodedSize(std::size_t byte_count) { return (byte_count + 2) / 3 * 4; }

void AppendBase64(std::string_view bytes, std::string& text) {
  std::size_t written = text.size();
  text.resize(written + Base64EncodedSize(bytes.size()));
  // EVP_EncodeBlock ends its output with a NUL; the last one lands on the string's own terminator.
  for (std::size_t at = 0; at < bytes.size(); at += kEncodeChunkBytes) {
    const std::string_view chunk = bytes.substr(at, kEncodeChunkBytes);
    written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                                                        reinterpret_cast<const unsigned char*>(chunk.data()),
                                                        static_cast<int>(chunk.size())));
  }
}

std::string EncodeBase64Bytes(std::string_view bytes) {
  std::string text;
  AppendBase64(bytes, text);
  return text;
}

std::optional<std::size_t> DecodeBase64Over(std::string_view text, char* out) {
  std::size_t written = 0;
  unsigned int group = 0;
  int sextets = 0;
  for (const char c : TrimmedView(text)) {
    if (c == '=') break;
    const int value = kSextets[static_cast<unsigned char>(c)];
    if (value < 0) continue;
    group = (group << 6) | static_cast<unsigned int>(value);
    if (++sextets == 4) {
      out[written++] = static_cast<char>(group >> 16);
      out[written++] = static_cast<char>(group >> 8);
      out[written++] = static_cast<char>(group);
      group = 0;
      sextets = 0;
    }
  }
  // A final group of two or three characters carries one or two bytes; a lone character carries none.
  if (sextets == 1) return std::nullopt;
  if (sextets >= 2) {
    group <<= 6 * (4 - sextets);
    out[written++] = static_cast<char>(group >> 16);
    if (sextets == 3) out[written++] = static_cast<char>(group >> 8);
  }
  return written;
}

bool DecodeBase64Text(std::string_view text, std::string& bytes) {
  bytes.clear();
  std::string decoded(Base64DecodedSizeBound(TrimmedView(text).size()), '\0');
  const std::optional<std::size_t> length = DecodeBase64Over(text, decoded.data());
  if (!length) return false;
  decoded.resize(*length);
  bytes = std::move(decoded);
  return true;
}

std::size_t Base64DecodedSizeBound(std::size_t text_length) {
  // Each whole group of four gives three bytes; a final group of two or three gives one or two.
  return text_length / 4 * 3 + text_length % 4 * 3 / 4;
}
