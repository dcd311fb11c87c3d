// Fills a fresh club database with a large, realistic history straight through SQL, in one transaction,
// so a benchmark or a browser test starts in seconds: members joined over three years with expiries around
// today (active, expiring, expired and frozen), a year of check-ins and payments up to this moment of
// today, trainers and PT sessions. The same size always gives the same club, apart from the dates, which
// follow the clock.
#pragma once

#include <string>

class TGymFitDB;

struct TClubSize {
  int members;  // at least 1
  int checkins;
  int payments;
};

// db must hold no club rows yet: the catalogue is written under fixed ids.
void SeedClub(TGymFitDB& db, const TClubSize& size);

// The member number of the n-th seeded member (1-based), as the desk would type it.
std::string SeededMemberNo(int n);
