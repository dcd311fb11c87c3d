// SHA-256 digests and hexadecimal text of bytes.
#pragma once

#include <string>
#include <string_view>

// SHA-256 of the text's bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view text);
// Two hexadecimal digits per byte.
std::string HexText(std::string_view bytes, bool upper_case = false);
// The bytes of a hexadecimal text; false (bytes untouched) for an odd length or a character that is no digit.
bool BytesFromHex(std::string_view hex, std::string& bytes);
