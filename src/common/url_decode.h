// Percent-decoding of request paths and query strings, shared by the server and the staff access gate so
// that both read a query the same way.
#pragma once

#include <string>
#include <string_view>

// "%XX" becomes the byte, "%uXXXX" the character in UTF-8; a "%" without valid hex digits stays as it is.
// With plus_as_space (query strings), "+" becomes a blank.
std::string DecodeUrl(std::string_view text, bool plus_as_space);
