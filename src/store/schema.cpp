#include "store/schema.h"
#include "store/phone_digits_sql.h"

namespace {

const char* const kTables[] = {
    R"(CREATE TABLE IF NOT EXISTS settings (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  club_name TEXT NOT NULL,
  branch_name TEXT NOT NULL,
  preset_type TEXT NOT NULL DEFAULT 'neighborhood_gym_ke',
  currency TEXT NOT NULL DEFAULT 'KES',
  paybill_no TEXT NOT NULL DEFAULT '',
  till_no TEXT NOT NULL DEFAULT '',
  tax_pin TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  receipt_footer TEXT NOT NULL DEFAULT '',
  expiry_alert_days INTEGER NOT NULL DEFAULT 5,
  freeze_allowed INTEGER NOT NULL DEFAULT 1,
  brand_color TEXT NOT NULL DEFAULT '#16a34a',
  address_line TEXT NOT NULL DEFAULT '',
  tagline TEXT NOT NULL DEFAULT '',
  logo_data_uri TEXT NOT NULL DEFAULT ''
);)",
    R"(CREATE TABLE IF NOT EXISTS plans (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  category TEXT NOT NULL,
  duration_days INTEGER NOT NULL DEFAULT 0,
  price REAL NOT NULL DEFAULT 0,
  stock_qty INTEGER NOT NULL DEFAULT 0,
  active INTEGER NOT NULL DEFAULT 1
);)",
    R"(CREATE TABLE IF NOT EXISTS members (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_no TEXT NOT NULL UNIQUE,
  full_name TEXT NOT NULL,
  phone TEXT NOT NULL,
  nfc_qr_code TEXT NOT NULL UNIQUE,
  plan_id INTEGER NOT NULL DEFAULT 0,
  plan_name TEXT NOT NULL,
  start_date TEXT NOT NULL,
  expiry_date TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'Active',
  locker_no TEXT NOT NULL DEFAULT '',
  emergency_contact TEXT NOT NULL DEFAULT '',
  total_checkins INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);)",
    R"(CREATE TABLE IF NOT EXISTS checkins (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL DEFAULT 0,
  member_no TEXT NOT NULL,
  member_name TEXT NOT NULL,
  checkin_time TEXT NOT NULL,
  method TEXT NOT NULL,
  access_result TEXT NOT NULL,
  notes TEXT NOT NULL DEFAULT ''
);)",
    R"(CREATE TABLE IF NOT EXISTS trainers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  full_name TEXT NOT NULL,
  phone TEXT NOT NULL,
  specialty TEXT NOT NULL,
  commission_pct REAL NOT NULL DEFAULT 40.0,
  active INTEGER NOT NULL DEFAULT 1
);)",
    R"(CREATE TABLE IF NOT EXISTS pt_sessions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  trainer_id INTEGER NOT NULL,
  trainer_name TEXT NOT NULL,
  member_name TEXT NOT NULL,
  session_date TEXT NOT NULL,
  fee REAL NOT NULL DEFAULT 0,
  trainer_cut REAL NOT NULL DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'Scheduled',
  notes TEXT NOT NULL DEFAULT ''
);)",
    R"(CREATE TABLE IF NOT EXISTS payments (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  receipt_no TEXT NOT NULL UNIQUE,
  member_id INTEGER NOT NULL DEFAULT 0,
  member_no TEXT NOT NULL DEFAULT '',
  member_name TEXT NOT NULL,
  item_name TEXT NOT NULL,
  category TEXT NOT NULL,
  amount REAL NOT NULL DEFAULT 0,
  payment_method TEXT NOT NULL,
  reference_no TEXT NOT NULL DEFAULT '',
  valid_until TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);)",
    // The tables below came later; an older database gains them when it is opened. The tables above keep
    // their columns, since the exports and the state document read them as they are.
    R"(CREATE TABLE IF NOT EXISTS audit_trail (
  id INTEGER PRIMARY KEY,
  at TEXT NOT NULL,
  actor TEXT,
  action TEXT,
  subject TEXT,
  details TEXT
);)",
    // Who took each payment; payments from before this table have no row.
    R"(CREATE TABLE IF NOT EXISTS payment_staff (
  payment_id INTEGER PRIMARY KEY,
  staff TEXT NOT NULL
);)",
    // In the database, so that its backups carry the photos too.
    R"(CREATE TABLE IF NOT EXISTS member_photos (
  member_id INTEGER PRIMARY KEY,
  mime TEXT,
  data BLOB,
  updated_at TEXT
);)",
    // Corrections: a void or refund is a payment of its own with a negative amount, so every sum over
    // payments already accounts for it; this row ties it to the payment it corrects.
    R"(CREATE TABLE IF NOT EXISTS payment_corrections (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  payment_id INTEGER NOT NULL,
  correction_payment_id INTEGER NOT NULL UNIQUE,
  kind TEXT NOT NULL,
  amount REAL NOT NULL,
  reason TEXT NOT NULL,
  staff TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);)",
    // Which payment a PT booking took, so cancelling the session can refund it.
    R"(CREATE TABLE IF NOT EXISTS pt_session_payments (
  session_id INTEGER PRIMARY KEY,
  payment_id INTEGER NOT NULL
);)",
    // A till sale: several catalogue lines paid at once, each line its own payment.
    R"(CREATE TABLE IF NOT EXISTS till_sales (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  receipt_no TEXT NOT NULL UNIQUE,
  member_id INTEGER NOT NULL DEFAULT 0,
  customer_name TEXT NOT NULL,
  payment_method TEXT NOT NULL,
  reference_no TEXT NOT NULL DEFAULT '',
  total REAL NOT NULL DEFAULT 0,
  staff TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);)",
    R"(CREATE TABLE IF NOT EXISTS till_sale_lines (
  sale_id INTEGER NOT NULL,
  line_no INTEGER NOT NULL,
  payment_id INTEGER NOT NULL,
  plan_id INTEGER NOT NULL,
  item_name TEXT NOT NULL,
  category TEXT NOT NULL,
  qty INTEGER NOT NULL,
  unit_price REAL NOT NULL,
  amount REAL NOT NULL,
  PRIMARY KEY (sale_id, line_no)
);)",
    // Every renewal reminder tried, sent or failed. A sent one is never repeated (idx_reminders_sent_once);
    // failures stay beside it as the log of what went wrong.
    R"(CREATE TABLE IF NOT EXISTS renewal_reminders (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL,
  expiry_date TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('before', 'after')),
  sent_at TEXT NOT NULL,
  channel TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL CHECK (status IN ('sent', 'failed')),
  detail TEXT NOT NULL DEFAULT ''
);)",
};

// The serial indexes let the next member and receipt numbers come from the top of an index instead of
// a scan of every row; their expressions must match the numbering queries word for word.
const char* const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idx_members_member_no_upper ON members (UPPER(member_no));",
    "CREATE INDEX IF NOT EXISTS idx_members_code_upper ON members (UPPER(nfc_qr_code));",
    "CREATE INDEX IF NOT EXISTS idx_members_phone ON members (phone);",
    "CREATE INDEX IF NOT EXISTS idx_members_serial ON members (CAST(substr(member_no, 4) AS INTEGER)) "
    "WHERE UPPER(substr(member_no, 1, 3)) = 'GF-';",
    "CREATE INDEX IF NOT EXISTS idx_checkins_day ON checkins (substr(checkin_time, 1, 10));",
    "CREATE INDEX IF NOT EXISTS idx_payments_receipt_upper ON payments (UPPER(receipt_no));",
    "CREATE INDEX IF NOT EXISTS idx_payments_serial ON payments (CAST(substr(receipt_no, 8) AS INTEGER)) "
    "WHERE UPPER(substr(receipt_no, 1, 7)) = 'GF-PAY-';",
    "CREATE INDEX IF NOT EXISTS idx_payments_day ON payments (substr(created_at, 1, 10));",
    // Revenue totals and the revenue by category read this narrow index instead of every payment row.
    "CREATE INDEX IF NOT EXISTS idx_payments_category_amount ON payments (category, amount);",
    "CREATE INDEX IF NOT EXISTS idx_sessions_trainer ON pt_sessions (trainer_id);",
    // The member list: its name and expiry orders page from the top of these (the number order from
    // idx_members_member_no_upper), and its status counts and filters read the status index alone.
    "CREATE INDEX IF NOT EXISTS idx_members_name_upper ON members (UPPER(full_name));",
    "CREATE INDEX IF NOT EXISTS idx_members_expiry ON members (expiry_date);",
    "CREATE INDEX IF NOT EXISTS idx_members_status ON members (status);",
    // A payment's corrections, the day's corrections for the cash-up, and the till line that sold a payment.
    "CREATE INDEX IF NOT EXISTS idx_corrections_payment ON payment_corrections (payment_id);",
    "CREATE INDEX IF NOT EXISTS idx_corrections_day ON payment_corrections (substr(created_at, 1, 10));",
    "CREATE INDEX IF NOT EXISTS idx_till_lines_payment ON till_sale_lines (payment_id);",
    // Made by earlier builds but read by no query, while every check-in and payment paid to keep them.
    "DROP INDEX IF EXISTS idx_checkins_member;",
    "DROP INDEX IF EXISTS idx_payments_member;",
    // A member's profile lists that member's visits, payments and PT sessions, newest first.
    "CREATE INDEX IF NOT EXISTS idx_checkins_by_member ON checkins (member_id);",
    "CREATE INDEX IF NOT EXISTS idx_payments_by_member ON payments (member_id);",
    "CREATE INDEX IF NOT EXISTS idx_sessions_member_name ON pt_sessions (member_name COLLATE NOCASE);",
    "CREATE INDEX IF NOT EXISTS idx_audit_trail_at ON audit_trail (at);",
    // The phone as registration compares it; the phone-owner lookup reads this index.
    "CREATE INDEX IF NOT EXISTS idx_members_phone_digits ON members (" ZEVARO_PHONE_DIGITS_SQL ");",
    // Not only a lookup: it is what keeps a reminder from being sent twice for one expiry, across restarts
    // and whatever the sender does. Failed attempts are outside it, so they may be tried again.
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_reminders_sent_once ON renewal_reminders (member_id, expiry_date, kind) "
    "WHERE status = 'sent';",
};

}  // namespace

const std::span<const char* const> kClubTables{kTables};
const std::span<const char* const> kClubIndexes{kIndexes};
