// The desk panel's queries. The day conditions are written exactly as the day indexes are (the first ten
// characters of the time), so each reads today's rows from its index instead of every check-in or payment
// the club ever took; :today is "yyyy-mm-dd".
#pragma once

inline constexpr const char* kDeskCheckinsTodayCount =
    "SELECT COUNT(*) AS cnt FROM checkins WHERE substr(checkin_time, 1, 10) = :today;";
inline constexpr const char* kDeskRevenueToday =
    "SELECT COALESCE(SUM(amount), 0) AS rev FROM payments WHERE substr(created_at, 1, 10) = :today;";
// The newest :n check-ins, read backwards along the id and stopped at :n.
inline constexpr const char* kDeskLatestCheckins = "SELECT * FROM checkins ORDER BY id DESC LIMIT :n;";
// Today's rows of the day index, which keeps them in id order, filtered to one member (:mid). The "+" keeps
// the member index (made for the member's profile) out of it: through that index a regular's visits of every
// earlier day would be read to find today's.
inline constexpr const char* kDeskMemberCheckinsToday =
    "SELECT * FROM checkins WHERE substr(checkin_time, 1, 10) = :today AND +member_id = :mid "
    "ORDER BY id DESC LIMIT :n;";
