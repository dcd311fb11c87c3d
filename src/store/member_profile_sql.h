// The member profile's queries. Each reads one member's rows through an index made for it, newest first
// along the id, so a member's history costs the same in a club of any age.
#pragma once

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

// The expression of idx_members_phone_digits, word for word, so the lookup reads that index.
inline constexpr const char* kPhoneOwnersQuery =
    "SELECT * FROM members WHERE phone = :exact OR CASE "
    "WHEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 1, 4) = '+254' "
    "THEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 5) "
    "WHEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 1, 3) = '254' "
    "THEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 4) "
    "WHEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 1, 1) = '0' "
    "THEN substr(REPLACE(REPLACE(phone, ' ', ''), '-', ''), 2) "
    "ELSE REPLACE(REPLACE(phone, ' ', ''), '-', '') END = :digits ORDER BY id ASC LIMIT :n;";
// A text that is nothing but a prefix ("0", "+254") is only compared as it is.
inline constexpr const char* kExactPhoneOwnersQuery =
    "SELECT * FROM members WHERE phone = :exact ORDER BY id ASC LIMIT :n;";
