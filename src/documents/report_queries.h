// The report queries, shared by the previews and the exports. The window dates are bound as ":from" and
// ":to"; the previews add a row limit to the listing queries, the exports list every row, and the figures
// come from queries over the whole window whatever is listed.
#pragma once

inline constexpr int kPreviewRowLimit = 250;

// Not windowed: every member who needs action is listed whatever the dates.
inline constexpr const char* kFlaggedMembersSql =
    "SELECT * FROM members WHERE status IN ('Expiring', 'Expired', 'Frozen') ORDER BY expiry_date ASC;";
inline constexpr const char* kWindowCheckinsSql =
    "SELECT * FROM checkins WHERE substr(checkin_time, 1, 10) BETWEEN :from AND :to ORDER BY id DESC";
inline constexpr const char* kWindowPaymentsSql =
    "SELECT * FROM payments WHERE substr(created_at, 1, 10) BETWEEN :from AND :to ORDER BY id DESC";
// Any result other than "Granted" and "Day Pass" counts as an expired alert: the rest of the total.
inline constexpr const char* kWindowCheckinCountsSql =
    "SELECT COUNT(*) AS total, COALESCE(SUM(access_result = 'Granted'), 0) AS granted, "
    "COALESCE(SUM(access_result = 'Day Pass'), 0) AS day_passes "
    "FROM checkins WHERE substr(checkin_time, 1, 10) BETWEEN :from AND :to;";
// The window's amounts in listing order, newest first: the total is kept in cents after every addition, as
// the books are, which a SUM in SQL would not do.
inline constexpr const char* kWindowPaymentAmountsSql =
    "SELECT amount FROM payments WHERE substr(created_at, 1, 10) BETWEEN :from AND :to ORDER BY id DESC;";
// Every trainer, also one without sessions; the count includes cancelled sessions, the money does not.
inline constexpr const char* kTrainerStatementSql =
    "SELECT t.id, t.full_name, t.specialty, t.commission_pct,   COUNT(p.id) AS sess_count,   "
    "COALESCE(SUM(CASE WHEN p.status <> 'Cancelled' THEN p.fee ELSE 0 END), 0) AS gross_fees,   "
    "COALESCE(SUM(CASE WHEN p.status <> 'Cancelled' THEN p.trainer_cut ELSE 0 END), 0) AS payout_amt "
    "FROM trainers t LEFT JOIN pt_sessions p ON p.trainer_id = t.id   AND p.session_date BETWEEN :from AND :to "
    "GROUP BY t.id ORDER BY payout_amt DESC, t.full_name ASC;";
inline constexpr const char* kTrainerExportSql =
    "SELECT t.full_name, t.specialty, t.commission_pct, COUNT(p.id) AS sc, "
    "COALESCE(SUM(CASE WHEN p.status <> 'Cancelled' THEN p.fee ELSE 0 END), 0) AS gf, "
    "COALESCE(SUM(CASE WHEN p.status <> 'Cancelled' THEN p.trainer_cut ELSE 0 END), 0) AS tc "
    "FROM trainers t LEFT JOIN pt_sessions p ON p.trainer_id = t.id AND p.session_date BETWEEN :from AND :to "
    "GROUP BY t.id ORDER BY tc DESC;";
