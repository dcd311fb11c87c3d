/*
 * Draws a whole membership roster up front from the caller's generator, then answers from it who
 * was covered on a past day and who might have come in. Joining is counted in days back from today
 * and expiry in days forward, so the two have opposite signs. Members are stored from the
 * longest-standing to the newest, and the binary search in the drawing method relies on that
 * order. Adding or moving a random draw changes all the data drawn after it.
 */
#include "club_roster.h"

#include <algorithm>

#include "club_timeline.h"
#include "seeded_people.h"

const std::vector<TSeededPlan> kSeededMembershipPlans{
    {1, "Monthly Gym", 30, 2500},
    {2, "Quarterly Gym", 90, 6500},
    {6, "Annual Gym", 365, 24000},
};

namespace {

constexpr int kJoiningDays = TClubTimeline::kHistoryDays * 3;
// A frozen membership stopped the member's visits this many days ago.
constexpr int kFrozenForDays = 30;
constexpr int kDrawsForCoveredMember = 4;

// The weights stand in the order of kSeededMembershipPlans, since the result is an index into it.
int DrawPlan(std::mt19937& random) {
  std::discrete_distribution<int> plan({65, 25, 10});
  return plan(random);
}

int Uniform(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

bool Chance(std::mt19937& random, double probability) { return std::bernoulli_distribution(probability)(random); }

}  // namespace

TClubRoster::TClubRoster(int members, std::mt19937& random) {
  members_.resize(members);
  for (int n = 1; n <= members; ++n) {
    TRosterMember& member = members_[n - 1];
    member.name = RandomPersonName(random);
    member.plan = DrawPlan(random);
    // Falls from the oldest join date for member 1 to exactly 1 day ago for the last member. The
    // product is taken in long long so that a large roster cannot overflow an int.
    member.joined_days_ago = 1 + static_cast<int>(static_cast<long long>(kJoiningDays - 1) * (members - n) / members);
    const int plan_days = kSeededMembershipPlans[member.plan].days;
    if (member.joined_days_ago <= plan_days) {
      // Joined 10 days ago on a 30-day plan leaves 20 days.
      member.expiry_offset = plan_days - member.joined_days_ago;  // still on the first period
    } else if (Chance(random, 0.5)) {
      member.expiry_offset = Uniform(random, 0, plan_days - 1);  // renewed up to now
    } else {
      // The lapse never falls before the end of the first period: joined 100 days ago on a 30-day
      // plan, it lies 1 to 70 days back. The branch above guarantees that the upper bound is at
      // least 1.
      member.expiry_offset = -Uniform(random, 1, std::min(member.joined_days_ago - plan_days, 2 * 365));
    }
    member.frozen = member.expiry_offset >= 0 && Chance(random, 0.03);
    if (Chance(random, 0.08)) member.locker_no = "L-" + std::to_string(Uniform(random, 1, 400));
    // Serials past the last member keep contact numbers apart from the members' own serials.
    if (Chance(random, 0.3)) member.emergency_contact = RandomPersonName(random) + " " + SeededPhone(members + n);
  }
}

bool TClubRoster::CoveredOn(int n, int days_ago) const {
  const TRosterMember& member = Member(n);
  if (member.joined_days_ago < days_ago) return false;
  if (member.frozen && days_ago < kFrozenForDays) return false;
  // Both sides are offsets from today: an expiry of -10 covers a day 15 days ago, as -10 >= -15,
  // but not one 5 days ago.
  return member.expiry_offset >= -days_ago;
}

int TClubRoster::DrawMemberOn(int days_ago, std::mt19937& random) const {
  // Serials grow with the join date: the members who had joined by then are the first ones.
  const auto joined_by_then = std::partition_point(
      members_.begin(), members_.end(), [days_ago](const TRosterMember& m) { return m.joined_days_ago >= days_ago; });
  // At least 1, so that the range below is valid even for a day before anyone had joined.
  const int joined = std::max(1, static_cast<int>(joined_by_then - members_.begin()));
  int n = 1;
  // When none of the draws finds a covered member the last one stands, which is where refused
  // visits come from.
  for (int draw = 0; draw < kDrawsForCoveredMember; ++draw) {
    n = Uniform(random, 1, joined);
    if (CoveredOn(n, days_ago)) break;
  }
  return n;
}
