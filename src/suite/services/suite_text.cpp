/*
 * Rewrites text for phone numbers, masked secrets, URLs and XML. Each function builds a new string
 * and leaves its input alone, and the phone rules work on the bare digits, so spaces, dashes and a
 * leading "+" do not affect them.
 */
#include "suite/services/suite_text.h"

std::string DigitsOnly(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

std::string NormalizePhone(std::string_view text) {
  const std::string d = DigitsOnly(text);
  if (d.empty()) return "";
  // The local trunk zero gives way to the country code: "0712 345 678" becomes "+254712345678".
  if (d.size() == 10 && d[0] == '0') return "+254" + d.substr(1);
  if (d.size() == 12 && StartsWith(d, "254")) return "+" + d;
  if (d.size() == 9 && (d[0] == '7' || d[0] == '1')) return "+254" + d;
  // Any other length or start is taken to carry its country code already, so the digits are kept
  // unchanged.
  return "+" + d;
}

namespace {
constexpr std::size_t kShortestSecretShownByItsEnds = 20;
}  // namespace

std::string MaskSecret(std::string_view secret) {
  const std::string value = Trim(secret);
  if (value.empty()) return "";
  // Eight characters shown of a short secret would leave little to guess: only a value long enough that
  // most of it stays hidden shows its ends.
  if (value.size() >= kShortestSecretShownByItsEnds) return value.substr(0, 4) + "..." + value.substr(value.size() - 4);
  // The mask has a fixed width, so it does not tell how long the secret is.
  return "********";
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool keep = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                      byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (keep) {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      // Encoding goes byte by byte, so a space becomes "%20" and a two-byte UTF-8 letter becomes
      // two escapes.
      encoded.push_back(kHex[byte >> 4]);
      encoded.push_back(kHex[byte & 0x0F]);
    }
  }
  return encoded;
}

std::string XmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    // Each input character is looked at once, so the "&" of an entity just written is not escaped
    // again.
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped.push_back(c);
    }
  }
  return escaped;
}
