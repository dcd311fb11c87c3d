// The members a typed code could mean at the check-in desk, found with the check-in's own lookup: an exact
// number, card code or phone means one member; otherwise every member the fragment is found in, oldest first.
#include "store/gym_fit_db.h"
#include "store/member_lookup_sql.h"
#include "store/member_row_reader.h"
#include "store/row_reading.h"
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
  const std::string pattern = PartialLookupPattern(typed);
  {
    auto count = Prepared(kPartialMemberCount);
    count->bind(":lq", pattern);
    if (count->executeStep()) candidates.total = ColumnInt(*count, "cnt");
  }
  if (candidates.total == 0 || max_members < 1) return;
  auto page = Prepared(kPartialMemberPage);
  page->bind(":lq", pattern);
  page->bind(":n", max_members);
  const TMemberRowReader reader(*page);
  while (page->executeStep()) {
    candidates.members.emplace_back();
    reader.Read(*page, candidates.members.back());
  }
}
