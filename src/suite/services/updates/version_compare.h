// Which of two version texts is newer, as the vendor's manifest and this build write them.
#pragma once

#include <string_view>

// 1 when a is newer, -1 when b is newer, 0 when the first three parts agree. Both are trimmed and lose one
// leading "v" or "V"; parts are separated by "." or blanks (consecutive separators count as one); a part
// that is not all decimal digits ("0-beta") counts as 0, a missing one too; later parts are ignored.
// Parts of any length compare by value, so an absurd "99999999999999999999" is simply larger.
int CompareVersions(std::string_view a, std::string_view b);
