// The member list: members found by a fragment of their name, number, card code or phone, filtered by
// status, sorted and paged, with the per-status counts the list's filters show.
//
// Two ways to the same answer. The whole club (no text) is counted from the status index and paged from
// the top of the index that holds the order. A text has to be looked for in every row, so that one pass
// also takes what the page needs (id, status, order key) of each member it finds, and the page is cut from
// those: a second pass for the page would read every row again whenever the text is found in few members.
#include <algorithm>

#include "store/gym_fit_db.h"
#include "store/like_pattern.h"
#include "store/member_row_reader.h"
#include "store/row_reading.h"
#include "common/text.h"

namespace {

// LIKE ignores ASCII case by itself; the escapes make "%", "_" and "\" typed in the search box plain text.
constexpr const char* kTextMatch =
    "(full_name LIKE :txt ESCAPE '\\' OR member_no LIKE :txt ESCAPE '\\' OR nfc_qr_code LIKE :txt ESCAPE '\\' "
    "OR phone LIKE :txt ESCAPE '\\')";

// Each order is one the members indexes already hold (the case-folded name and number, the expiry date,
// the id), so a page of the whole club comes from the top of an index instead of a sort of every member.
const char* OrderBy(TMemberSort sort) {
  switch (sort) {
    case TMemberSort::Name: return " ORDER BY UPPER(full_name) ASC, id ASC";
    case TMemberSort::Expiry: return " ORDER BY expiry_date ASC, id ASC";
    case TMemberSort::Number: return " ORDER BY UPPER(member_no) ASC, id ASC";
    case TMemberSort::Newest: break;
  }
  return " ORDER BY id DESC";
}

// The same order's key, as SQL computes it for ORDER BY; compared byte by byte as SQL compares text.
const char* OrderKey(TMemberSort sort) {
  switch (sort) {
    case TMemberSort::Name: return "UPPER(full_name)";
    case TMemberSort::Expiry: return "expiry_date";
    case TMemberSort::Number: return "UPPER(member_no)";
    case TMemberSort::Newest: break;
  }
  return "''";
}

std::string StatusParameter(std::size_t i) { return ":st" + std::to_string(i); }

bool FilteredIn(const TMemberSearchRequest& request, const std::string& status) {
  return request.statuses.empty() ||
         std::find(request.statuses.begin(), request.statuses.end(), status) != request.statuses.end();
}

void Count(const std::string& status, int count, const TMemberSearchRequest& request, TMemberSearchResult& result) {
  result.all += count;
  const auto word = std::find(kMemberStatusWords.begin(), kMemberStatusWords.end(), status);
  if (word != kMemberStatusWords.end()) result.by_status[word - kMemberStatusWords.begin()] += count;
  if (FilteredIn(request, status)) result.total += count;
}

// The page of the whole club: a handful of statement texts in all (four orders, up to four statuses), each
// prepared once and kept.
std::string WholeClubPageQuery(const TMemberSearchRequest& request) {
  std::string sql = "SELECT * FROM members";
  if (!request.statuses.empty()) {
    sql += " WHERE status IN (";
    for (std::size_t i = 0; i < request.statuses.size(); ++i) sql += (i == 0 ? "" : ", ") + StatusParameter(i);
    sql += ')';
  }
  sql += OrderBy(request.sort);
  sql += " LIMIT :lim OFFSET :off;";
  return sql;
}

struct TFound {
  int id;
  std::string key;
};

}  // namespace

void TGymFitDB::SearchMembers(const TMemberSearchRequest& request, TMemberSearchResult& result) {
  result = {};
  RefreshMemberStatuses();
  const std::string text = Trim(request.text);
  const bool wants_page = request.limit >= 1 && request.offset >= 0;

  if (text.empty()) {
    {
      auto counts = Prepared("SELECT status, COUNT(*) AS cnt FROM members GROUP BY status;");
      while (counts->executeStep()) Count(ColumnText(*counts, "status"), ColumnInt(*counts, "cnt"), request, result);
    }
    if (!wants_page || request.offset >= result.total) return;
    auto page = Prepared(WholeClubPageQuery(request));
    for (std::size_t i = 0; i < request.statuses.size(); ++i) page->bind(StatusParameter(i), request.statuses[i]);
    page->bind(":lim", request.limit);
    page->bind(":off", request.offset);
    const TMemberRowReader reader(*page);
    while (page->executeStep()) {
      result.members.emplace_back();
      reader.Read(*page, result.members.back());
    }
    return;
  }

  std::vector<TFound> found;
  {
    auto matches = Prepared(std::string("SELECT id, status, ") + OrderKey(request.sort) + " AS sort_key FROM members WHERE " +
                            kTextMatch + ";");
    matches->bind(":txt", LikeFragmentPattern(text));
    while (matches->executeStep()) {
      const std::string status = ColumnText(*matches, "status");
      Count(status, 1, request, result);
      if (FilteredIn(request, status)) found.push_back({ColumnInt(*matches, "id"), ColumnText(*matches, "sort_key")});
    }
  }
  if (!wants_page || request.offset >= result.total) return;
  // Ties (and the newest order itself) go by id, as in ORDER BY.
  const bool newest = request.sort == TMemberSort::Newest;
  const auto before = [newest](const TFound& a, const TFound& b) {
    if (newest) return a.id > b.id;
    return a.key != b.key ? a.key < b.key : a.id < b.id;
  };
  const auto first = found.begin() + request.offset;
  const auto last = found.begin() + std::min<std::size_t>(found.size(), static_cast<std::size_t>(request.offset) +
                                                                           static_cast<std::size_t>(request.limit));
  std::partial_sort(found.begin(), last, found.end(), before);
  for (auto member = first; member != last; ++member) {
    result.members.emplace_back();
    GetMember(member->id, result.members.back());
  }
}
