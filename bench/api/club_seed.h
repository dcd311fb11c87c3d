// Fills a fresh club database with a large, realistic history straight through SQL, in one transaction,
// so the benchmark starts in seconds: members with expiries spread around today, a year of check-ins and
// payments, trainers and PT sessions.
#pragma once

#include <string>

class TGymFitDB;

struct TClubSize {
  int members;
  int checkins;
  int payments;
};

void SeedClub(TGymFitDB& db, const TClubSize& size);

// The member number of the n-th seeded member (1-based), as the desk would type it.
std::string SeededMemberNo(int n);
