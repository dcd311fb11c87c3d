#include "club_timeline.h"

#include <cstdio>

#include "store/clock.h"
#include "store/gym_fit_db.h"

namespace {

constexpr int kOpening = 5 * 3600;
constexpr int kClosing = 22 * 3600;
// Members joined up to three years back; expiries reach a year ahead.
constexpr int kPastDays = TClubTimeline::kHistoryDays * 3;
constexpr int kFutureDays = TClubTimeline::kHistoryDays;

}  // namespace

TClubTimeline::TClubTimeline() {
  const TLocalDateTime now = TClubClock::Now();
  now_second_ = now.hour * 3600 + now.minute * 60 + now.second;
  const std::chrono::sys_days today = TClubClock::Today();
  days_.reserve(kPastDays + kFutureDays + 1);
  for (int offset = -kPastDays; offset <= kFutureDays; ++offset)
    days_.push_back(TGymFitDB::DateStr(today + std::chrono::days{offset}));
}

std::string TClubTimeline::Day(int days_ago) const {
  const int index = kPastDays - days_ago;
  if (index >= 0 && index < static_cast<int>(days_.size())) return days_[index];
  return TGymFitDB::DateStrOffset(-days_ago);
}

std::string TClubTimeline::At(int days_ago, int second_of_day) const {
  char clock[40];  // sized for any int: the compiler cannot see second_of_day stays within a day
  std::snprintf(clock, sizeof clock, " %02d:%02d:%02d", second_of_day / 3600, second_of_day / 60 % 60,
                second_of_day % 60);
  return Day(days_ago) + clock;
}

std::string TClubTimeline::Moment(long long n, long long count, int& days_ago) const {
  constexpr long long kDays = kHistoryDays + 1;  // the past year and today
  const long long position = n * kDays;
  days_ago = kHistoryDays - static_cast<int>(position / count);
  const double within_day = static_cast<double>(position % count) / static_cast<double>(count);
  int opens = kOpening;
  int closes = kClosing;
  if (days_ago == 0) {
    // Before opening time today's visits are the night's (a 24-hour desk); after it, the day's so far.
    if (now_second_ < kOpening) opens = 0;
    closes = now_second_;
  }
  return At(days_ago, opens + static_cast<int>(within_day * (closes - opens)));
}
