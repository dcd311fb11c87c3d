// The desk's read-only lookups: the member list page by page, the members a typed code could mean before a
// check-in, and the desk panel's figures. Each reads only its query string; a value it cannot read is a bad
// request (400) before anything is looked up.
#include <algorithm>
#include <limits>

#include "api/club_routes.h"
#include "api/json_body.h"
#include "api/record_json.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kDefaultPageSize = 50;
constexpr int kLargestPage = 500;
// The chooser lists this many; the total tells the desk when to narrow the search instead.
constexpr int kCandidatesShown = 10;
constexpr int kDefaultDeskCheckins = 12;
// The state document's check-in list is as long; the panel never needs more.
constexpr int kMostDeskCheckins = 120;
constexpr int kMemberVisitsShown = 5;

TMemberSort ReadSort(const TClubCall& call) {
  const std::string sort = AsciiLower(Trim(QueryParam(call, "sort")));
  if (sort.empty() || sort == "newest") return TMemberSort::Newest;
  if (sort == "name") return TMemberSort::Name;
  if (sort == "expiry") return TMemberSort::Expiry;
  if (sort == "number") return TMemberSort::Number;
  throw TBadFieldValue("sort");
}

// The status words of a comma-separated list, spelt as stored and in the filters' order; blank items are
// passed over, and any word the store does not keep is a bad request.
std::vector<std::string> ReadStatuses(const TClubCall& call) {
  std::array<bool, kMemberStatusWords.size()> wanted{};
  const std::string list = QueryParam(call, "status");
  std::string_view rest = list;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string item = Trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    if (item.empty()) continue;
    const auto word = std::find_if(kMemberStatusWords.begin(), kMemberStatusWords.end(),
                                   [&item](std::string_view known) { return SameTextIgnoringCase(item, known); });
    if (word == kMemberStatusWords.end()) throw TBadFieldValue("status");
    wanted[word - kMemberStatusWords.begin()] = true;
  }
  std::vector<std::string> statuses;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i]) statuses.emplace_back(kMemberStatusWords[i]);
  }
  return statuses;
}

Json MemberList(const std::vector<TMemberRecord>& members) {
  Json list = Json::array();
  for (const TMemberRecord& member : members) list.push_back(MemberJson(member));
  return list;
}

Json CheckinList(const std::vector<TCheckinRecord>& checkins) {
  Json list = Json::array();
  for (const TCheckinRecord& checkin : checkins) list.push_back(CheckinJson(checkin));
  return list;
}

}  // namespace

void MembersRoute(TClubCall& call) {
  TMemberSearchRequest request;
  request.text = Trim(QueryParam(call, "q"));
  request.statuses = ReadStatuses(call);
  request.sort = ReadSort(call);
  request.offset = QueryInt(call, "offset", 0, 0, std::numeric_limits<int>::max());
  request.limit = QueryInt(call, "limit", kDefaultPageSize, 1, kLargestPage);

  TMemberSearchResult result;
  call.db.SearchMembers(request, result);

  auto reply = OkReply();
  reply["total"] = result.total;
  reply["offset"] = request.offset;
  reply["limit"] = request.limit;
  Json counts = Json::object();
  counts["all"] = result.all;
  for (std::size_t i = 0; i < kMemberStatusWords.size(); ++i) {
    counts[std::string(kMemberStatusWords[i])] = result.by_status[i];
  }
  reply["counts"] = std::move(counts);
  reply["members"] = MemberList(result.members);
  SendReply(call, reply);
}

void CheckinCandidatesRoute(TClubCall& call) {
  TCheckinCandidates candidates;
  call.db.FindCheckinCandidates(QueryParam(call, "query"), kCandidatesShown, candidates);
  auto reply = OkReply();
  reply["exact"] = candidates.exact;
  reply["total"] = candidates.total;
  reply["members"] = MemberList(candidates.members);
  SendReply(call, reply);
}

void DeskRoute(TClubCall& call) {
  const int limit = QueryInt(call, "limit", kDefaultDeskCheckins, 1, kMostDeskCheckins);
  // Member ids start at 1; 0 marks a walk-in guest's check-in, which is nobody's to list.
  const int member_id = QueryInt(call, "member_id", 0, 1, std::numeric_limits<int>::max());

  TDeskSnapshot desk;
  call.db.ReadDeskSnapshot(limit, member_id, kMemberVisitsShown, desk);
  auto reply = OkReply();
  reply["checkins_today"] = desk.checkins_today;
  reply["revenue_today"] = desk.revenue_today;
  reply["checkins"] = CheckinList(desk.latest);
  if (member_id > 0) reply["member_checkins_today"] = CheckinList(desk.member_today);
  SendReply(call, reply);
}
