// The desk panel: today's check-ins and takings, the latest check-ins, and one member's visits today. The
// day conditions are written as the day indexes are (substr of the time, 10 characters), so each reads
// today's rows from its index instead of every check-in or payment the club ever took.
#include "store/gym_fit_db.h"
#include "store/row_reading.h"

namespace {

void ReadCheckins(SQLite::Statement& query, std::vector<TCheckinRecord>& checkins) {
  while (query.executeStep()) {
    checkins.emplace_back();
    TGymFitDB::ReadCheckinRow(query, checkins.back());
  }
}

}  // namespace

void TGymFitDB::ReadDeskSnapshot(int latest_limit, int member_id, int member_limit, TDeskSnapshot& desk) {
  desk = {};
  const std::string today = TodayStr();
  {
    auto count = Prepared("SELECT COUNT(*) AS cnt FROM checkins WHERE substr(checkin_time, 1, 10) = :today;");
    count->bind(":today", today);
    if (count->executeStep()) desk.checkins_today = ColumnInt(*count, "cnt");
  }
  {
    auto revenue = Prepared(
        "SELECT COALESCE(SUM(amount), 0) AS rev FROM payments WHERE substr(created_at, 1, 10) = :today;");
    revenue->bind(":today", today);
    if (revenue->executeStep()) desk.revenue_today = RoundMoney(ColumnReal(*revenue, "rev"));
  }
  if (latest_limit > 0) {
    auto latest = Prepared("SELECT * FROM checkins ORDER BY id DESC LIMIT :n;");
    latest->bind(":n", latest_limit);
    ReadCheckins(*latest, desk.latest);
  }
  if (member_id > 0 && member_limit > 0) {
    auto visits = Prepared(
        "SELECT * FROM checkins WHERE substr(checkin_time, 1, 10) = :today AND member_id = :mid "
        "ORDER BY id DESC LIMIT :n;");
    visits->bind(":today", today);
    visits->bind(":mid", member_id);
    visits->bind(":n", member_limit);
    ReadCheckins(*visits, desk.member_today);
  }
}
