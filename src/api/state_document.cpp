/*
 * Builds the interface's state as one JSON text from database reads. BuildStateJson refreshes the
 * member statuses, loads settings and figures, then has TStateWriter append one top-level key
 * after another to a single string. Capped and short lists go through a small JSON object per row,
 * while members are appended directly as text. The figures are read once and feed the kpis, the
 * progress label, the category breakdown and the size reserved for the text.
 */
#include "api/state_document.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "api/json_text.h"
#include "api/record_json.h"
#include "store/gym_fit_db.h"
#include "store/member_row_reader.h"

namespace {

using Json = nlohmann::ordered_json;

// The lists that grow without end are capped at their newest rows.
constexpr const char* kPlansQuery = "SELECT * FROM plans ORDER BY category ASC, id ASC;";
// Has no LIMIT, unlike check-ins, sessions and payments, so this list decides how large the
// document gets. The writer therefore has a separate path for it.
constexpr const char* kMembersQuery = "SELECT * FROM members ORDER BY id DESC;";
constexpr const char* kCheckinsQuery = "SELECT * FROM checkins ORDER BY id DESC LIMIT 120;";
// The LEFT JOIN keeps trainers without sessions, with a count and sums of 0. Cancelled sessions
// are counted but add no money: one scheduled at 1000 and one cancelled at 500 give sessions_count
// 2 and gross_fees 1000.
constexpr const char* kTrainersQuery =
    "SELECT t.*,   COUNT(p.id) AS sessions_count,   COALESCE(SUM(CASE WHEN p.status <> 'Cancelled' THEN p.fee "
    "ELSE 0 END), 0) AS gross_fees,   COALESCE(SUM(CASE WHEN p.status <> 'Cancelled' THEN p.trainer_cut ELSE 0 "
    "END), 0) AS total_commission FROM trainers t LEFT JOIN pt_sessions p ON p.trainer_id = t.id GROUP BY t.id "
    "ORDER BY t.id ASC;";
constexpr const char* kSessionsQuery = "SELECT * FROM pt_sessions ORDER BY id DESC LIMIT 120;";
// The LEFT JOIN keeps payments that match no member; their phone comes out empty.
constexpr const char* kPaymentsQuery =
    "SELECT p.*, COALESCE(m.phone, '') AS member_phone, COALESCE(m.expiry_date, p.valid_until) AS "
    "member_expiry FROM payments p LEFT JOIN members m ON m.id = p.member_id ORDER BY p.id DESC LIMIT 120;";
// The day expressions match the store's day indexes, so each day is an index range, not a table scan.
constexpr const char* kDayRevenueQuery =
    "SELECT COALESCE(SUM(amount), 0) AS rev FROM payments WHERE substr(created_at, 1, 10) = :day;";
constexpr const char* kDayCheckinsQuery =
    "SELECT COUNT(*) AS cnt FROM checkins WHERE substr(checkin_time, 1, 10) = :day;";

constexpr int kDailyFlowDays = 7;
// Estimates for reserving the document's text: a member's object is about 330 bytes with typical values.
constexpr std::size_t kFixedPartBytes = 256 * 1024;
// Set above the typical size to leave slack: 10,000 members reserve 4,000,000 bytes besides the
// fixed part.
constexpr std::size_t kBytesPerMember = 400;

// These readers find columns by name, so the column order behind SELECT * does not matter. A name
// the query does not return makes SQLiteCpp throw.
std::string Text(const SQLite::Statement& row, const char* column) { return row.getColumn(column).getString(); }
int Integer(const SQLite::Statement& row, const char* column) { return row.getColumn(column).getInt(); }
double Money(const SQLite::Statement& row, const char* column) {
  return TGymFitDB::RoundMoney(row.getColumn(column).getDouble());
}
bool Flag(const SQLite::Statement& row, const char* column) { return row.getColumn(column).getInt64() != 0; }

// Share of active members in percent, and a label for it. An empty club gets 0 without dividing by
// zero.
Json Progress(const TClubKpis& kpis) {
  // nearbyint rounds halves to the even neighbour: 1 active of 8 shows 12.
  const double health = kpis.total_members > 0
                            ? std::nearbyint(kpis.active_members * 100.0 / kpis.total_members)
                            : 0.0;
  std::string label = "Club Floor Active";
  // The order matters: with no active member the label asks to register some, even if others have
  // expired. Members expiring soon are counted only once someone has expired: 5 expiring and 0
  // expired keep "Club Floor Active", 5 and 2 give "7 Renewal Alert(s)".
  if (kpis.active_members == 0) {
    label = "Register Members";
  } else if (kpis.expired_count > 0) {
    label = std::to_string(kpis.expiring_soon + kpis.expired_count) + " Renewal Alert(s)";
  }
  Json object = Json::object();
  object["health_pct"] = health;
  object["status_label"] = label;
  return object;
}

// Copies the figures as GetKpis gave them. The revenue by category is left out here and goes out
// under its own key through CategoryBreakdown.
Json KpisJson(const TClubKpis& kpis) {
  Json object = Json::object();
  object["active_members"] = kpis.active_members;
  object["monthly_revenue"] = kpis.monthly_revenue;
  object["total_revenue"] = kpis.total_revenue;
  object["checkins_today"] = kpis.checkins_today;
  object["expiring_soon"] = kpis.expiring_soon;
  object["expired_count"] = kpis.expired_count;
  object["frozen_count"] = kpis.frozen_count;
  object["total_members"] = kpis.total_members;
  object["pt_sessions_count"] = kpis.pt_sessions_count;
  object["trainer_payouts"] = kpis.trainer_payouts;
  object["low_stock_supplements"] = kpis.low_stock_supplements;
  return object;
}

// The document is written out as text while it is read: a large club's member list is tens of thousands
// of objects, and holding them all as one JSON tree before encoding takes over twice as long.
class TStateWriter {
 public:
  // Room for the whole document up front: growing a text of megabytes step by step copies it each time.
  explicit TStateWriter(std::size_t expected_bytes) { text_.reserve(expected_bytes); }
  void Field(const char* key, const Json& value) {
    Key(key);
    text_ += DumpJson(value);
  }
  // One element per row of the query, in the query's order.
  template <typename TElement>
  void List(const char* key, TGymFitDB& db, const char* sql, TElement element) {
    SQLite::Statement query = db.OpenQuery(sql);
    Rows(key, query, [&element](const SQLite::Statement& row, std::string& out) { out += DumpJson(element(row)); });
  }
  // The member list, written as text row by row without a JSON tree per member.
  void Members(const char* key, TGymFitDB& db, const char* sql) {
    SQLite::Statement query = db.OpenQuery(sql);
    // Made once from the prepared query and used for each of its rows.
    const TMemberRowReader reader(query);
    // One record serves all rows, so reader.Read has to set each field that AppendMemberJson
    // writes; a field it skipped would show the previous member's value.
    TMemberRecord member;
    Rows(key, query, [&](const SQLite::Statement& row, std::string& out) {
      reader.Read(row, member);
      AppendMemberJson(out, member);
    });
  }
  // Closes the object and moves the text out, so it must be the last call on the writer. At least
  // one key has to come before it, because Key writes the opening brace.
  std::string Finish() {
    text_ += '}';
    return std::move(text_);
  }

 private:
  template <typename TAppendRow>
  void Rows(const char* key, SQLite::Statement& query, TAppendRow append_row) {
    Key(key);
    text_ += '[';
    // The comma goes before each element but the first; a query without rows leaves "[]".
    for (bool first = true; query.executeStep(); first = false) {
      if (!first) text_ += ',';
      append_row(query, text_);
    }
    text_ += ']';
  }
  void Key(const char* key) {
    // Empty text means this is the first key and opens the object; later keys start with a comma.
    // Callers therefore never handle separators and can leave a key out freely. The key is copied
    // without escaping, so it must not contain quotes or backslashes.
    text_ += text_.empty() ? "{\"" : ",\"";
    text_ += key;
    text_ += "\":";
  }
  std::string text_;
};

Json PlanElement(const SQLite::Statement& row) {
  Json object = Json::object();
  object["id"] = Integer(row, "id");
  object["name"] = Text(row, "name");
  object["category"] = Text(row, "category");
  object["duration_days"] = Integer(row, "duration_days");
  object["price"] = Money(row, "price");
  object["stock_qty"] = Integer(row, "stock_qty");
  object["active"] = Flag(row, "active");
  return object;
}

Json CheckinElement(const SQLite::Statement& row) {
  TCheckinRecord checkin;
  TGymFitDB::ReadCheckinRow(row, checkin);
  return CheckinJson(checkin);
}

Json TrainerElement(const SQLite::Statement& row) {
  Json object = Json::object();
  object["id"] = Integer(row, "id");
  object["full_name"] = Text(row, "full_name");
  object["phone"] = Text(row, "phone");
  object["specialty"] = Text(row, "specialty");
  object["commission_pct"] = Money(row, "commission_pct");
  object["active"] = Flag(row, "active");
  object["sessions_count"] = Integer(row, "sessions_count");
  object["gross_fees"] = Money(row, "gross_fees");
  object["total_commission"] = Money(row, "total_commission");
  return object;
}

Json SessionElement(const SQLite::Statement& row) {
  TPTSessionRecord session;
  TGymFitDB::ReadSessionRow(row, session);
  // Amounts are rounded after the shared row reader has run, as Money does for the lists that read
  // their columns directly.
  session.fee = TGymFitDB::RoundMoney(session.fee);
  session.trainer_cut = TGymFitDB::RoundMoney(session.trainer_cut);
  return PTSessionJson(session);
}

Json PaymentElement(const SQLite::Statement& row) {
  Json object = Json::object();
  object["id"] = Integer(row, "id");
  object["receipt_no"] = Text(row, "receipt_no");
  object["member_id"] = Integer(row, "member_id");
  object["member_no"] = Text(row, "member_no");
  object["member_name"] = Text(row, "member_name");
  object["member_phone"] = Text(row, "member_phone");
  object["item_name"] = Text(row, "item_name");
  object["category"] = Text(row, "category");
  object["amount"] = Money(row, "amount");
  object["payment_method"] = Text(row, "payment_method");
  object["reference_no"] = Text(row, "reference_no");
  object["valid_until"] = Text(row, "valid_until");
  object["created_at"] = Text(row, "created_at");
  return object;
}

// Payment totals per category, largest first.
Json CategoryBreakdown(const TClubKpis& kpis) {
  Json list = Json::array();
  for (const TCategoryRevenue& revenue : kpis.revenue_by_category) {
    // Keeps the order in which the figures list the categories; only the totals are rounded.
    list.push_back(Json{{"category", revenue.category}, {"total", TGymFitDB::RoundMoney(revenue.total)}});
  }
  return list;
}

// Revenue and check-in count for each of the last seven days. Both statements are prepared once
// and run again per day with a new date.
Json DailyFlow(TGymFitDB& db) {
  Json days = Json::array();
  SQLite::Statement revenue = db.OpenQuery(kDayRevenueQuery);
  SQLite::Statement checkins = db.OpenQuery(kDayCheckinsQuery);
  // Runs from -6 to 0, so the series starts six days ago and ends today.
  for (int offset = 1 - kDailyFlowDays; offset <= 0; ++offset) {
    const std::string day = TGymFitDB::DateStrOffset(offset);
    // SQLite refuses to bind a statement that has been stepped and not reset, so the reset must
    // come before the bind.
    revenue.reset();
    revenue.bind(":day", day);
    checkins.reset();
    checkins.bind(":day", day);
    // An aggregate without GROUP BY returns one row even when nothing matches, so a day without
    // payments still gets an entry, with 0.
    const double day_revenue = revenue.executeStep() ? Money(revenue, "rev") : 0.0;
    const int day_checkins = checkins.executeStep() ? Integer(checkins, "cnt") : 0;
    // Five characters from index 5 turn YYYY-MM-DD into MM-DD for the label.
    days.push_back(Json{{"date", day}, {"label", day.substr(5, 5)}, {"revenue", day_revenue},
                        {"checkins", day_checkins}});
  }
  return days;
}

}  // namespace

std::string BuildStateJson(TGymFitDB& db, TStateForm form) {
  // Must stay ahead of GetKpis and the member query, or the counts and the list would be read with
  // outdated statuses.
  db.RefreshMemberStatuses();
  TGymSettings settings;
  db.GetSettings(settings);
  TClubKpis kpis;
  db.GetKpis(kpis);

  const bool with_members = form == TStateForm::Full;
  // Only an estimate for the reservation: a longer text still grows as needed. The form without
  // members reserves just the fixed 256 KiB.
  const std::size_t member_bytes = with_members ? static_cast<std::size_t>(kpis.total_members) * kBytesPerMember : 0;
  TStateWriter state(kFixedPartBytes + member_bytes);
  state.Field("settings", SettingsJson(settings));
  state.Field("kpis", KpisJson(kpis));
  state.Field("progress", Progress(kpis));
  state.List("plans", db, kPlansQuery, PlanElement);
  // Skipping this call changes nothing around it, because the next key writes its own comma. The
  // other keys must stay outside such conditions for both forms to match.
  if (with_members) state.Members("members", db, kMembersQuery);
  state.List("checkins", db, kCheckinsQuery, CheckinElement);
  state.List("trainers", db, kTrainersQuery, TrainerElement);
  state.List("pt_sessions", db, kSessionsQuery, SessionElement);
  state.List("payments", db, kPaymentsQuery, PaymentElement);
  state.Field("daily_flow", DailyFlow(db));
  state.Field("category_breakdown", CategoryBreakdown(kpis));
  return state.Finish();
}
