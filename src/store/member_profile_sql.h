// The member profile's queries. Each reads one member's rows through an index made for it, newest first
// along the id, so a member's history costs the same in a club of any age.
#pragma once

#include "store/phone_digits_sql.h"

// The member's check-ins (:id), at most :n.
inline constexpr const char* kMemberCheckinCount = "SELECT COUNT(*) AS cnt FROM checkins WHERE member_id = :id;";
inline constexpr const char* kMemberCheckins =
    "SELECT * FROM checkins WHERE member_id = :id ORDER BY id DESC LIMIT :n;";
// The member's payments, with the member's code (:code) as the payment reads want it.
inline constexpr const char* kMemberPaymentCount = "SELECT COUNT(*) AS cnt FROM payments WHERE member_id = :id;";
inline constexpr const char* kMemberPayments =
    "SELECT *, :code AS nfc_qr_code FROM payments WHERE member_id = :id ORDER BY id DESC LIMIT :n;";
// PT sessions booked under the member's full name (:nm); NOCASE folds ASCII letters only, as the names are
// compared.
inline constexpr const char* kMemberSessionCount =
    "SELECT COUNT(*) AS cnt FROM pt_sessions WHERE member_name = :nm COLLATE NOCASE;";
inline constexpr const char* kMemberSessions =
    "SELECT * FROM pt_sessions WHERE member_name = :nm COLLATE NOCASE ORDER BY id DESC LIMIT :n;";

// Reads idx_members_phone_digits, made on the same expression.
inline constexpr const char* kPhoneOwnersQuery =
    "SELECT * FROM members WHERE phone = :exact OR " ZEVARO_PHONE_DIGITS_SQL
    " = :digits ORDER BY id ASC LIMIT :n;";
// A text that is nothing but a prefix ("0", "+254") is only compared as it is.
inline constexpr const char* kExactPhoneOwnersQuery =
    "SELECT * FROM members WHERE phone = :exact ORDER BY id ASC LIMIT :n;";
