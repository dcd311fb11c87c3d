// The desk panel: today's check-ins and takings, the latest check-ins, and one member's visits today.
#include "store/desk_queries.h"
#include "store/gym_fit_db.h"
#include "store/row_reading.h"

namespace {

// Appends without clearing, so the caller must pass an emptied list.
void ReadCheckins(SQLite::Statement& query, std::vector<TCheckinRecord>& checkins) {
  while (query.executeStep()) {
    checkins.emplace_back();
    TGymFitDB::ReadCheckinRow(query, checkins.back());
  }
}

}  // namespace

void TGymFitDB::ReadDeskSnapshot(int latest_limit, int member_id, int member_limit, TDeskSnapshot& desk) {
  // Drops figures left from an earlier call, since the blocks below may be skipped.
  desk = {};
  // Taken once, so the count, takings and visits share one day even when midnight passes between
  // queries.
  const std::string today = TodayStr();
  {
    auto count = Prepared(kDeskCheckinsTodayCount);
    count->bind(":today", today);
    if (count->executeStep()) desk.checkins_today = ColumnInt(*count, "cnt");
  }
  {
    auto revenue = Prepared(kDeskRevenueToday);
    revenue->bind(":today", today);
    if (revenue->executeStep()) desk.revenue_today = RoundMoney(ColumnReal(*revenue, "rev"));
  }
  // SQLite takes a negative LIMIT as no limit at all, so without this test -1 would read the whole
  // table.
  if (latest_limit > 0) {
    auto latest = Prepared(kDeskLatestCheckins);
    latest->bind(":n", latest_limit);
    ReadCheckins(*latest, desk.latest);
  }
  if (member_id > 0 && member_limit > 0) {
    auto visits = Prepared(kDeskMemberCheckinsToday);
    visits->bind(":today", today);
    visits->bind(":mid", member_id);
    visits->bind(":n", member_limit);
    ReadCheckins(*visits, desk.member_today);
  }
}
