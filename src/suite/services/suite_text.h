// Text rules of the suite services: phone numbers in international form, secrets shown on screen, and
// escaping for URLs and XML. Trimming and letter case live in common/text.h.
#pragma once

#include <string>
#include <string_view>

#include "common/text.h"

// Keeps the characters "0" to "9" only.
std::string DigitsOnly(std::string_view text);
// A phone number as "+" and digits; local Kenyan forms (0712..., 712..., 254...) get the country code 254.
// Empty when the text holds no digit.
std::string NormalizePhone(std::string_view text);
// The form a stored secret is shown in: its first and last four characters around "..." when it has 20 or
// more, so that at most two fifths of it show, or "********" when it is shorter.
std::string MaskSecret(std::string_view secret);
// Percent-encoding of a form or query value: only letters, digits, "-", ".", "_" and "~" stay as they are.
std::string UrlEncode(std::string_view text);
std::string XmlEscape(std::string_view text);
