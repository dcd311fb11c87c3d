// The records of a member's profile: the history the profile lists, a correction of the member's details,
// and the member's photo.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"

// The member's visits, payments and PT sessions, newest first and at most the limit of each, with how many
// there are in all. PT sessions are booked by name, so they are the ones under the member's full name in any
// letter case.
struct TMemberHistory {
  TMemberRecord member;
  bool has_photo = false;
  std::vector<TCheckinRecord> checkins;
  std::vector<TPaymentRecord> payments;
  std::vector<TPTSessionRecord> pt_sessions;
  int checkin_count = 0;
  int payment_count = 0;
  int pt_session_count = 0;
};

// A field left empty (nullopt) keeps its value. Texts are trimmed.
struct TMemberUpdate {
  int member_id = 0;
  std::optional<std::string> full_name;
  std::optional<std::string> phone;
  std::optional<std::string> locker_no;
  std::optional<std::string> emergency_contact;
  std::optional<std::string> nfc_qr_code;
};

struct TMemberPhoto {
  std::string mime;   // "image/jpeg", "image/png" or "image/webp"
  std::string bytes;  // the image file as it was sent
  std::string updated_at;
};

// The largest photo kept: a desk camera's portrait, not a print.
inline constexpr std::size_t kMaxMemberPhotoBytes = 300 * 1024;

// The image type the bytes begin with: "image/jpeg", "image/png" or "image/webp"; empty for anything else.
std::string MemberPhotoMime(std::string_view bytes);
