// Club settings, the member status rule applied to every row, and the dashboard figures.
#include <algorithm>
#include <utility>

#include "store/change_notes.h"
#include "store/gym_fit_db.h"
#include "store/row_reading.h"
#include "common/text.h"

namespace {

// Stands in for an alert window below 1 in two places: when settings are written and when a stored
// value is read by AlertWindowDays.
constexpr int kDefaultAlertDays = 5;
// Applied only on writing; AlertWindowDays returns a larger stored value as it is.
constexpr int kMaxAlertDays = 60;
// Counted back from today with today included, so the window touches 31 calendar dates: on the
// 31st of a month it starts on the 1st.
constexpr int kMonthlyWindowDays = 30;

// Builds the audit text by comparing two settings field by field. The loop pairs each name with a
// pointer to member, so a new text setting needs an entry here or its changes leave no audit
// entry. Only the first entry spells out std::pair: it fixes the element type that the braced
// entries after it convert to.
std::string SettingsChanges(const TGymSettings& before, const TGymSettings& after) {
  TChangeNotes changes;
  for (auto [name, field] : {std::pair{"club_name", &TGymSettings::club_name},
                             {"branch_name", &TGymSettings::branch_name},
                             {"preset_type", &TGymSettings::preset_type},
                             {"currency", &TGymSettings::currency},
                             {"paybill_no", &TGymSettings::paybill_no},
                             {"till_no", &TGymSettings::till_no},
                             {"tax_pin", &TGymSettings::tax_pin},
                             {"phone", &TGymSettings::phone},
                             {"receipt_footer", &TGymSettings::receipt_footer},
                             {"brand_color", &TGymSettings::brand_color},
                             {"address_line", &TGymSettings::address_line},
                             {"tagline", &TGymSettings::tagline}}) {
    changes.Text(name, before.*field, after.*field);
  }
  // These three are not in the loop: two are not strings, so their member pointers have another
  // type, and the logo goes through Blob instead of Text.
  changes.Number("expiry_alert_days", before.expiry_alert_days, after.expiry_alert_days);
  changes.Flag("freeze_allowed", before.freeze_allowed, after.freeze_allowed);
  changes.Blob("logo", before.logo_data_uri, after.logo_data_uri);
  return changes.Joined();
}

}  // namespace

// Resets the output first, so without a settings row the caller gets the defaults of TGymSettings
// and no sign that the row was absent. The table's CHECK allows no id but 1, so there is at most
// one row to read.
void TGymFitDB::GetSettings(TGymSettings& settings) {
  settings = {};
  auto row = Prepared("SELECT * FROM settings WHERE id = 1;");
  if (!row->executeStep()) return;
  settings.club_name = ColumnText(*row, "club_name");
  settings.branch_name = ColumnText(*row, "branch_name");
  settings.preset_type = ColumnText(*row, "preset_type");
  settings.currency = ColumnText(*row, "currency");
  settings.paybill_no = ColumnText(*row, "paybill_no");
  settings.till_no = ColumnText(*row, "till_no");
  settings.tax_pin = ColumnText(*row, "tax_pin");
  settings.phone = ColumnText(*row, "phone");
  settings.receipt_footer = ColumnText(*row, "receipt_footer");
  settings.expiry_alert_days = ColumnInt(*row, "expiry_alert_days");
  settings.freeze_allowed = ColumnFlag(*row, "freeze_allowed");
  settings.brand_color = ColumnText(*row, "brand_color");
  settings.address_line = ColumnText(*row, "address_line");
  settings.tagline = ColumnText(*row, "tagline");
  settings.logo_data_uri = ColumnText(*row, "logo_data_uri");
}

// Reads the stored settings, writes the new ones, reads them again and audits the difference. It
// returns false with the error set when WriteSettings refuses.
bool TGymFitDB::SaveSettings(const TGymSettings& settings, std::string& error, const char* audit_action) {
  // The settings row, the statuses its alert window gives and its audit entry land together.
  return InOneTransaction([&] {
    TGymSettings before;
    GetSettings(before);
    if (!WriteSettings(settings, error)) return false;
    // Read back instead of using the argument, because WriteSettings trims, fills in and caps
    // values. A requested window of 90 days is audited as 60, and " kes " over a stored KES counts
    // as no change.
    TGymSettings after;
    GetSettings(after);
    const std::string changes = SettingsChanges(before, after);
    // A save that changed nothing has nothing to tell.
    if (!changes.empty()) RecordAudit(audit_action, "Club settings", changes);
    return true;
  });
}

// Tidies the values and updates the one row. An empty club name is the only input it refuses, and
// it does so before any write; other unusable values are replaced. SaveSettings supplies the
// transaction around it.
bool TGymFitDB::WriteSettings(const TGymSettings& settings, std::string& error) {
  error.clear();
  const std::string club_name = Trim(settings.club_name);
  if (club_name.empty()) {
    error = "Club or Gym name cannot be empty.";
    return false;
  }
  int alert_days = settings.expiry_alert_days;
  // Too small falls back to the default, too large is cut to the maximum: 0 becomes 5, 90 becomes
  // 60, and 1 to 60 stay.
  if (alert_days < 1) alert_days = kDefaultAlertDays;
  if (alert_days > kMaxAlertDays) alert_days = kMaxAlertDays;
  std::string currency = AsciiUpper(Trim(settings.currency));
  if (currency.empty()) currency = "KES";
  std::string brand_color = Trim(settings.brand_color);
  if (brand_color.empty()) brand_color = "#16a34a";

  // An UPDATE and not an upsert, so the row with id 1 has to exist already.
  auto update = Prepared(
      "UPDATE settings SET   club_name = :cn, branch_name = :bn, preset_type = :pt, "
      "currency = :cu,   paybill_no = :pb, till_no = :tl, tax_pin = :tp, phone = :ph,   "
      "receipt_footer = :rf, expiry_alert_days = :ea, freeze_allowed = :fa,   "
      "brand_color = :bc, address_line = :ad, tagline = :tg, logo_data_uri = :lg WHERE id = 1;");
  update->bind(":cn", club_name);
  update->bind(":bn", Trim(settings.branch_name));
  update->bind(":pt", Trim(settings.preset_type));
  update->bind(":cu", currency);
  update->bind(":pb", Trim(settings.paybill_no));
  update->bind(":tl", Trim(settings.till_no));
  update->bind(":tp", Trim(settings.tax_pin));
  update->bind(":ph", Trim(settings.phone));
  update->bind(":rf", Trim(settings.receipt_footer));
  update->bind(":ea", alert_days);
  update->bind(":fa", settings.freeze_allowed ? 1 : 0);
  update->bind(":bc", brand_color);
  update->bind(":ad", Trim(settings.address_line));
  update->bind(":tg", Trim(settings.tagline));
  // Bound exactly as given, unlike the text fields above, which are trimmed.
  update->bind(":lg", settings.logo_data_uri);
  update->exec();
  // A new alert window moves the line between Active and Expiring. This has to follow the update,
  // since the refresh reads the window back from the table.
  RefreshMemberStatuses();
  return true;
}

// The renewal reminders and the status refresh both take their window from here, so a stored value
// below 1 means the same 5 days to each.
int TGymFitDB::AlertWindowDays(const TGymSettings& settings) {
  return settings.expiry_alert_days < 1 ? kDefaultAlertDays : settings.expiry_alert_days;
}

// Recomputes each member's status from the expiry date, leaving the frozen alone. On the 10th with
// a window of 5, an expiry on the 9th is Expired, the 10th to the 15th Expiring, and the 16th
// Active. The CASE stands twice, as the new value and as the filter, and both copies must stay the
// same or rows are missed or rewritten for nothing.
void TGymFitDB::RefreshMemberStatuses() {
  TGymSettings settings;
  GetSettings(settings);
  const int window = AlertWindowDays(settings);
  // Only rows whose status actually changes are rewritten, so a refresh of a large, settled club
  // reads the table without writing it.
  auto update = Prepared(
      "UPDATE members SET status = CASE   WHEN status = 'Frozen' THEN 'Frozen'   "
      "WHEN expiry_date < :td THEN 'Expired'   WHEN expiry_date <= :al THEN 'Expiring'   "
      "ELSE 'Active' END "
      "WHERE status IS NOT CASE   WHEN status = 'Frozen' THEN 'Frozen'   "
      "WHEN expiry_date < :td THEN 'Expired'   WHEN expiry_date <= :al THEN 'Expiring'   "
      "ELSE 'Active' END;");
  // Each name occurs twice in the statement; one bind fills both places.
  update->bind(":td", TodayStr());
  update->bind(":al", DateStrOffset(window));
  update->exec();
}

// Fills the dashboard from separate queries. The member counts use the stored statuses and nothing
// here refreshes them, so they are as current as the last RefreshMemberStatuses.
void TGymFitDB::GetKpis(TClubKpis& kpis) {
  kpis = {};
  {
    // Expiring members are counted among the active ones too, so the two figures must not be added
    // together. SUM over an empty table gives NULL, which COALESCE turns into 0.
    auto row = Prepared(
        "SELECT   COUNT(*) AS total_m,   COALESCE(SUM(CASE WHEN status IN ('Active', 'Expiring') "
        "THEN 1 ELSE 0 END), 0) AS active_m,   COALESCE(SUM(CASE WHEN status = 'Expiring' THEN 1 "
        "ELSE 0 END), 0) AS expiring_m,   COALESCE(SUM(CASE WHEN status = 'Expired' THEN 1 ELSE 0 "
        "END), 0) AS expired_m,   COALESCE(SUM(CASE WHEN status = 'Frozen' THEN 1 ELSE 0 END), 0) "
        "AS frozen_m FROM members;");
    if (row->executeStep()) {
      kpis.total_members = ColumnInt(*row, "total_m");
      kpis.active_members = ColumnInt(*row, "active_m");
      kpis.expiring_soon = ColumnInt(*row, "expiring_m");
      kpis.expired_count = ColumnInt(*row, "expired_m");
      kpis.frozen_count = ColumnInt(*row, "frozen_m");
    }
  }
  {
    // One pass over the (category, amount) index gives both the breakdown and the total; the rolling month
    // comes from the day index.
    auto by_category = Prepared(
        "SELECT category, SUM(amount) AS total FROM payments GROUP BY category ORDER BY category ASC;");
    double total_revenue = 0;
    while (by_category->executeStep()) {
      TCategoryRevenue revenue{ColumnText(*by_category, "category"), ColumnReal(*by_category, "total")};
      total_revenue += revenue.total;
      kpis.revenue_by_category.push_back(std::move(revenue));
    }
    // Rounded once, after adding the unrounded category sums, so that rounding differences do not
    // pile up.
    kpis.total_revenue = RoundMoney(total_revenue);
    // The rows arrive in alphabetical order and a stable sort keeps that order among equal totals:
    // A 500, B 900, C 500 becomes B, A, C.
    std::stable_sort(kpis.revenue_by_category.begin(), kpis.revenue_by_category.end(),
                     [](const TCategoryRevenue& a, const TCategoryRevenue& b) { return a.total > b.total; });
    // The substr expression is the one idx_payments_day is built on; written another way, the
    // query could not use that index.
    auto month = Prepared(
        "SELECT COALESCE(SUM(amount), 0) AS mo_rev FROM payments "
        "WHERE substr(created_at, 1, 10) >= :since;");
    month->bind(":since", DateStrOffset(-kMonthlyWindowDays));
    if (month->executeStep()) kpis.monthly_revenue = RoundMoney(ColumnReal(*month, "mo_rev"));
  }
  {
    // Counts each check-in row of the day, whatever its access_result.
    auto row = Prepared("SELECT COUNT(*) AS cnt FROM checkins WHERE substr(checkin_time, 1, 10) = :today;");
    row->bind(":today", TodayStr());
    if (row->executeStep()) kpis.checkins_today = ColumnInt(*row, "cnt");
  }
  {
    // Cancelled sessions stay in the count but add nothing to the payouts. Neither figure is
    // limited to a period.
    auto row = Prepared(
        "SELECT COUNT(*) AS cnt, COALESCE(SUM(CASE WHEN status <> 'Cancelled' THEN trainer_cut "
        "ELSE 0 END), 0) AS payouts FROM pt_sessions;");
    if (row->executeStep()) {
      kpis.pt_sessions_count = ColumnInt(*row, "cnt");
      kpis.trainer_payouts = RoundMoney(ColumnReal(*row, "payouts"));
    }
  }
  {
    // A stock of exactly 5 already counts as low; plans that are not active are left out.
    auto row = Prepared(
        "SELECT COUNT(*) AS cnt FROM plans WHERE category = 'Supplement' AND active = 1 AND "
        "stock_qty <= 5;");
    if (row->executeStep()) kpis.low_stock_supplements = ColumnInt(*row, "cnt");
  }
}

// The boundary day belongs to Expiring, as in the refresh: with a window of 5, 5 days left is
// Expiring and 6 is Active. It does not tell ended or frozen memberships apart, so days_left is
// for one still running.
std::string TGymFitDB::StatusForDaysLeft(int days_left, const TGymSettings& settings) {
  return days_left > settings.expiry_alert_days ? "Active" : "Expiring";
}
