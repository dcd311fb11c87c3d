/*
 * Turns bytes into hexadecimal text and back, and hashes text by passing the raw digest through
 * the same encoder.
 */
#include "suite/services/sha256_hex.h"

#include <openssl/sha.h>

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return HexText(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string HexText(std::string_view bytes, bool upper_case) {
  const char* digits = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // Where char is signed, a byte such as 0xE9 would index before the digit table; as unsigned it
    // splits into 14 and 9, giving "e9".
    const auto byte = static_cast<unsigned char>(c);
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 0x0F]);
  }
  return hex;
}

bool BytesFromHex(std::string_view hex, std::string& bytes) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return false;
  // Decoded bytes gather here first, so a bad digit halfway through leaves the caller's string as
  // it was.
  std::string result;
  result.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = nibble(hex[i]);
    const int low = nibble(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    // "4a" gives 4 * 16 + 10 = 74.
    result.push_back(static_cast<char>(high * 16 + low));
  }
  bytes = std::move(result);
  return true;
}
