// The members a typed code could mean at the check-in desk, found with the check-in's own lookup: an exact
// number, card code or phone means one member; otherwise every member the fragment is found in, oldest first.
#include "store/gym_fit_db.h"
#include "store/member_lookup_sql.h"
#include "store/member_row_reader.h"
#include "common/text.h"

void TGymFitDB::FindCheckinCandidates(const std::string& code, int max_members, TCheckinCandidates& candidates) {
  candidates = {};
  const std::string typed = Trim(code);
  if (typed.empty()) return;
  {
    // The very statement FindMember steps, so that both take the same row when several share a phone.
    auto exact = Prepared(kExactMemberLookup);
    exact->bind(":uq", AsciiUpper(typed));
    exact->bind(":cq", typed);
    if (exact->executeStep()) {
      candidates.exact = true;
      candidates.total = 1;
      candidates.members.emplace_back();
      ReadMemberRow(*exact, candidates.members.back());
      return;
    }
  }
  // One pass in id order both lists the first few and counts the rest: a fragment found in few members
  // is looked for in every row either way, and a count beside a short list would read them all twice.
  auto matches = Prepared(kPartialMemberMatches);
  matches->bind(":lq", PartialLookupPattern(typed));
  const TMemberRowReader reader(*matches);
  while (matches->executeStep()) {
    if (candidates.total++ >= max_members) continue;
    candidates.members.emplace_back();
    reader.Read(*matches, candidates.members.back());
  }
}
