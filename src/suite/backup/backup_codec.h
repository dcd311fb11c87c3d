// The text forms of the backup envelope's binary fields: lower-case hexadecimal for salt, IV and MAC, and
// standard Base64 for the ciphertext and the files inside a backup archive.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The text without the spaces and control characters (bytes up to 0x20) at either end, as Trim gives it but
// without a copy: a backup file and the files in its archive can be hundreds of megabytes of text.
std::string_view TrimmedView(std::string_view text);

// Two lower-case digits per byte, high nibble first.
std::string BytesToHex(std::string_view bytes);
// False, with bytes emptied, for an empty text, an odd length or a character outside 0-9, a-f and A-F.
bool HexToBytes(std::string_view text, std::string& bytes);

// RFC 4648 alphabet with "=" padding and no line breaks; empty for no bytes.
std::string EncodeBase64Bytes(std::string_view bytes);
// The length of that text for so many bytes, so that a buffer can be reserved for it once.
std::size_t Base64EncodedSize(std::size_t byte_count);
// The same text appended to text, which grows once (not at all when it was reserved for it).
void AppendBase64(std::string_view bytes, std::string& text);
// Lenient, so that a text broken over lines or copied with spaces still reads: white space is trimmed from
// both ends (an empty text then decodes to no bytes), characters outside the alphabet are skipped, a
// padding character ends the data, and a short final group is accepted. False, with bytes emptied, when
// the characters left cannot form whole bytes.
bool DecodeBase64Text(std::string_view text, std::string& bytes);
// The same decoding written to out, which has room for Base64DecodedSizeBound(text.size()) bytes; the number
// of bytes written, or nothing where DecodeBase64Text fails. out may be the text's own first character or any
// before it: a byte is written only after the characters it comes from are read, and three bytes come from
// four characters, so a buffer of a hundred megabytes can be decoded over itself.
std::optional<std::size_t> DecodeBase64Over(std::string_view text, char* out);
// The most bytes a Base64 text of this length can decode to, known before decoding anything.
std::size_t Base64DecodedSizeBound(std::size_t text_length);
