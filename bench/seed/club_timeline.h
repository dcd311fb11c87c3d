// When the seeded history happened: the past year day by day, in the club's opening hours, up to the
// present moment of today, read once from the club clock so that every row of one seeding agrees on "now".
#pragma once

#include <string>
#include <vector>

class TClubTimeline {
 public:
  static constexpr int kHistoryDays = 365;

  TClubTimeline();

  // The n-th (0-based) of count moments spread evenly over the past year and today, oldest first. Today
  // gets its share like any other day, squeezed into the hours gone by so far, so a seeded club always
  // has visits today and none in the future. days_ago receives the moment's day (0 is today).
  std::string Moment(long long n, long long count, int& days_ago) const;
  // "YYYY-MM-DD" of the day days_ago before today (negative: after today).
  std::string Day(int days_ago) const;
  // "YYYY-MM-DD HH:MM:SS" at second_of_day on that day.
  std::string At(int days_ago, int second_of_day) const;

 private:
  int now_second_ = 0;
  // The day of every offset from kHistoryDays * 3 ago to kHistoryDays ahead, formatted once.
  std::vector<std::string> days_;
};
