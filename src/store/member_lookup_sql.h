// The check-in's member lookup as SQL, shared by the lookup itself and by the list of members a typed code
// could mean: both read these same texts, so the desk's chooser can never offer someone the check-in would
// not take, or leave out the one it would.
#pragma once

#include <string>
#include <string_view>

#include "common/text.h"

// A member number or card code in any letter case (:uq, the code upper-cased), or a phone exactly as
// stored (:cq, the code as typed).
inline constexpr const char* kExactMemberLookup =
    "SELECT * FROM members WHERE UPPER(member_no) = :uq OR UPPER(nfc_qr_code) = :uq OR "
    "phone = :cq LIMIT 1;";

// Any fragment of a name, number, code or phone (:lq, see PartialLookupPattern); "%" and "_" typed at the
// desk stay LIKE wildcards.
inline constexpr std::string_view kPartialMemberMatch =
    "LOWER(full_name) LIKE :lq OR LOWER(member_no) LIKE :lq OR LOWER(nfc_qr_code) LIKE :lq OR "
    "LOWER(phone) LIKE :lq";

inline std::string PartialMemberQuery(std::string_view select, std::string_view tail) {
  std::string sql(select);
  sql += " FROM members WHERE ";
  sql += kPartialMemberMatch;
  sql += tail;
  return sql;
}

// The lowest id is the one the check-in takes.
inline const std::string kPartialMemberLookup = PartialMemberQuery("SELECT *", " ORDER BY id ASC LIMIT 1;");
// Every member the check-in chooses from, in the order it chooses.
inline const std::string kPartialMemberMatches = PartialMemberQuery("SELECT *", " ORDER BY id ASC;");

// :lq for the partial lookup of a trimmed code.
inline std::string PartialLookupPattern(std::string_view typed) {
  std::string pattern = "%";  // built step by step: GCC 12 misreads "%" + string as an overlapping copy
  pattern += AsciiLower(typed);
  pattern += '%';
  return pattern;
}
