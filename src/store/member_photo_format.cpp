#include "store/member_profile.h"

#include <string_view>

std::string MemberPhotoMime(std::string_view bytes) {
  // The files' own signatures: a text renamed to ".jpg" or sent under an image type has none of them.
  if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (bytes.starts_with(std::string_view("\x89PNG\r\n\x1A\n", 8))) return "image/png";
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return "image/webp";
  return {};
}
