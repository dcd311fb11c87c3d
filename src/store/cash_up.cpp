// The owner's day-end: what the day took, what was given back, by payment method and by member of staff,
// and the day's corrections.
#include "store/gym_fit_db.h"
#include "store/row_reading.h"

namespace {

// The day expressions match the store's day indexes, so each figure reads one day's rows only.
constexpr const char* kTakingsQuery =
    "SELECT COALESCE(SUM(CASE WHEN c.id IS NULL THEN p.amount ELSE 0 END), 0) AS gross, "
    "COALESCE(SUM(CASE WHEN c.id IS NULL THEN 0 ELSE p.amount END), 0) AS corrections "
    "FROM payments p LEFT JOIN payment_corrections c ON c.correction_payment_id = p.id "
    "WHERE substr(p.created_at, 1, 10) = :day;";
// Correction payments are included here, so each method's total is its net, and cnt counts those
// rows too.
constexpr const char* kByMethodQuery =
    "SELECT payment_method AS name, COUNT(*) AS cnt, COALESCE(SUM(amount), 0) AS total FROM payments "
    "WHERE substr(created_at, 1, 10) = :day GROUP BY payment_method ORDER BY payment_method ASC;";
// Payments taken before staff were recorded have no staff row; they are added up under one name.
constexpr const char* kByStaffQuery =
    "SELECT COALESCE(s.staff, 'Not recorded') AS name, COUNT(*) AS cnt, COALESCE(SUM(p.amount), 0) AS total "
    "FROM payments p LEFT JOIN payment_staff s ON s.payment_id = p.id WHERE substr(p.created_at, 1, 10) = :day "
    "GROUP BY name ORDER BY name ASC;";
// Here p is the payment the correction made and o the one it corrects. A correction is listed on
// the day it was made, even when the original payment was taken earlier, and the left joins keep
// it with a blank receipt number when a payment row isn't found.
constexpr const char* kCorrectionsQuery =
    "SELECT c.kind, c.amount, c.reason, c.staff, c.created_at, COALESCE(p.receipt_no, '') AS receipt_no, "
    "COALESCE(o.receipt_no, '') AS original_receipt_no FROM payment_corrections c "
    "LEFT JOIN payments p ON p.id = c.correction_payment_id LEFT JOIN payments o ON o.id = c.payment_id "
    "WHERE substr(c.created_at, 1, 10) = :day ORDER BY c.id ASC;";
// Counts every logged row, including refused members and walk-in passes, as CheckInMember logs
// those as well.
constexpr const char* kCheckinsQuery =
    "SELECT COUNT(*) AS cnt FROM checkins WHERE substr(checkin_time, 1, 10) = :day;";
constexpr const char* kNewMembersQuery = "SELECT COUNT(*) AS cnt FROM members WHERE substr(created_at, 1, 10) = :day;";

}  // namespace

// Fills one day's figures. The date is compared as text with the first ten characters of the
// stored times, so it must be written just as they are; any other form matches no rows and gives
// zeros and empty lists.
void TGymFitDB::ReadCashUp(const std::string& date, TCashUp& cash_up) {
  cash_up = {};
  cash_up.date = date;
  TGymSettings settings;
  GetSettings(settings);
  cash_up.currency = settings.currency;
  {
    auto takings = Prepared(kTakingsQuery);
    takings->bind(":day", date);
    // Without GROUP BY the sums come back as one row even on a day without payments, and COALESCE
    // turns their NULL into 0.
    if (takings->executeStep()) {
      const double gross = ColumnReal(*takings, "gross");
      const double corrections = ColumnReal(*takings, "corrections");
      cash_up.gross = RoundMoney(gross);
      cash_up.corrections = RoundMoney(corrections);
      // Corrections carry their own sign, so they are added: 7500 gross with -1000 in corrections
      // nets 6500. The unrounded sums are used so that the net is rounded once.
      cash_up.net = RoundMoney(gross + corrections);
    }
  }
  // Works for any query that takes :day and returns name, cnt and total.
  const auto totals = [this, &date](const char* sql, std::vector<TCashUpTotal>& list) {
    auto rows = Prepared(sql);
    rows->bind(":day", date);
    while (rows->executeStep()) {
      list.push_back({ColumnText(*rows, "name"), ColumnInt(*rows, "cnt"), RoundMoney(ColumnReal(*rows, "total"))});
    }
  };
  totals(kByMethodQuery, cash_up.by_method);
  totals(kByStaffQuery, cash_up.by_staff);
  {
    auto corrections = Prepared(kCorrectionsQuery);
    corrections->bind(":day", date);
    while (corrections->executeStep()) {
      cash_up.corrections_list.push_back({ColumnText(*corrections, "receipt_no"),
                                          ColumnText(*corrections, "original_receipt_no"),
                                          ColumnText(*corrections, "kind"), RoundMoney(ColumnReal(*corrections, "amount")),
                                          ColumnText(*corrections, "reason"), ColumnText(*corrections, "staff"),
                                          ColumnText(*corrections, "created_at")});
    }
  }
  const auto count = [this, &date](const char* sql) {
    auto row = Prepared(sql);
    row->bind(":day", date);
    return row->executeStep() ? ColumnInt(*row, "cnt") : 0;
  };
  cash_up.checkins = count(kCheckinsQuery);
  cash_up.new_members = count(kNewMembersQuery);
}
