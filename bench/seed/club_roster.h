// The seeded club's members before they are written: who joined when, on which plan, until when they are
// paid up, who is frozen. Check-ins and payments are drawn from it, so that a visit or a renewal falls in
// a time the member really belonged to the club.
#pragma once

#include <random>
#include <string>
#include <vector>

struct TSeededPlan {
  int id;
  const char* name;
  int days;
  double price;
};

// The membership plans the roster spreads members over, with the catalogue ids they are written under.
extern const std::vector<TSeededPlan> kSeededMembershipPlans;

struct TRosterMember {
  std::string name;
  int plan = 0;             // index into kSeededMembershipPlans
  int joined_days_ago = 1;  // the start date
  int expiry_offset = 0;    // days from today to the expiry date; negative once lapsed
  bool frozen = false;
  std::string locker_no;
  std::string emergency_contact;
  int visits = 0;  // granted check-ins, counted as the check-ins are drawn
};

class TClubRoster {
 public:
  // Members joined evenly over the past three years, member number order following the join date.
  TClubRoster(int members, std::mt19937& random);

  int Size() const { return static_cast<int>(members_.size()); }
  // n is the 1-based member number serial.
  TRosterMember& Member(int n) { return members_[n - 1]; }
  const TRosterMember& Member(int n) const { return members_[n - 1]; }
  // Whether member n had a paid, unfrozen membership on the day days_ago before today.
  bool CoveredOn(int n, int days_ago) const;
  // A member who had joined by that day, preferring one covered then (a few draws, as lapsed members do
  // still turn up at the desk now and then).
  int DrawMemberOn(int days_ago, std::mt19937& random) const;

 private:
  std::vector<TRosterMember> members_;
};
