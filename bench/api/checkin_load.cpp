/*
 * Builds a request that checks in a randomly drawn seeded member.
 */
#include "checkin_load.h"

#include <random>
#include <string>

#include "club_seed.h"

TSendOne CheckinByMemberNo(int members) {
  return [members](httplib::Client& client, int c, int) {
    // Seeded from c alone, so client 0 starts from 17 and client 1 from 7936.
    thread_local std::mt19937 random(static_cast<unsigned>(c * 7919 + 17));
    std::uniform_int_distribution<int> who(1, members);
    const std::string body = "{\"query\":\"" + SeededMemberNo(who(random)) + "\"}";
    const auto reply = client.Post("/api/checkin", body, "application/json");
    return reply && reply->status == 200;
  };
}
