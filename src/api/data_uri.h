// Reading a "data:" URI with base64 content, as the interface sends a picture taken or chosen at the desk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TDataUri {
  std::string mime;   // lower case, without parameters: "image/png"
  std::string bytes;  // decoded
};

// "data:<type>[;parameters];base64,<base64>"; nothing when it is not that form or the base64 is broken.
// Blanks and line breaks inside the base64 are passed over.
std::optional<TDataUri> ParseBase64DataUri(std::string_view uri);
// The bytes of standard base64 (with or without "=" padding); nothing for any other character or a length
// base64 cannot have.
std::optional<std::string> DecodeBase64(std::string_view text);
