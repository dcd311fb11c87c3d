// The member list: members found by a fragment of their name, number, card code or phone, filtered by
// status, sorted and paged, with the per-status counts the list's filters show.
#include <algorithm>

#include "store/gym_fit_db.h"
#include "store/member_row_reader.h"
#include "store/row_reading.h"
#include "common/text.h"

namespace {

// LIKE ignores ASCII case by itself; the escapes make "%", "_" and "\" typed in the search box plain text.
constexpr const char* kTextMatch =
    "(full_name LIKE :txt ESCAPE '\\' OR member_no LIKE :txt ESCAPE '\\' OR nfc_qr_code LIKE :txt ESCAPE '\\' "
    "OR phone LIKE :txt ESCAPE '\\')";

// Each order is one the members indexes already hold (the case-folded name and number, the expiry date,
// the id), so the first page comes from the top of an index instead of a sort of every member.
const char* OrderBy(TMemberSort sort) {
  switch (sort) {
    case TMemberSort::Name: return " ORDER BY UPPER(full_name) ASC, id ASC";
    case TMemberSort::Expiry: return " ORDER BY expiry_date ASC, id ASC";
    case TMemberSort::Number: return " ORDER BY UPPER(member_no) ASC, id ASC";
    case TMemberSort::Newest: break;
  }
  return " ORDER BY id DESC";
}

std::string ContainsPattern(std::string_view text) {
  std::string pattern = "%";
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

std::string StatusParameter(std::size_t i) { return ":st" + std::to_string(i); }

// The page's statement: a handful of texts in all (four orders, with or without text, up to four
// statuses), each prepared once and kept.
std::string PageQuery(const TMemberSearchRequest& request, bool with_text) {
  std::string sql = "SELECT * FROM members";
  const char* joiner = " WHERE ";
  if (with_text) {
    sql += joiner;
    sql += kTextMatch;
    joiner = " AND ";
  }
  if (!request.statuses.empty()) {
    sql += joiner;
    sql += "status IN (";
    for (std::size_t i = 0; i < request.statuses.size(); ++i) sql += (i == 0 ? "" : ", ") + StatusParameter(i);
    sql += ')';
  }
  sql += OrderBy(request.sort);
  sql += " LIMIT :lim OFFSET :off;";
  return sql;
}

}  // namespace

void TGymFitDB::SearchMembers(const TMemberSearchRequest& request, TMemberSearchResult& result) {
  result = {};
  RefreshMemberStatuses();
  const std::string text = Trim(request.text);
  const bool with_text = !text.empty();
  const std::string pattern = ContainsPattern(text);

  {
    // One pass gives every count: all of them, each status, and the filtered total as the sum of its
    // statuses. Without text it reads only the status index.
    auto counts = Prepared(with_text ? std::string("SELECT status, COUNT(*) AS cnt FROM members WHERE ") + kTextMatch +
                                           " GROUP BY status;"
                                     : std::string("SELECT status, COUNT(*) AS cnt FROM members GROUP BY status;"));
    if (with_text) counts->bind(":txt", pattern);
    while (counts->executeStep()) {
      const std::string status = ColumnText(*counts, "status");
      const int count = ColumnInt(*counts, "cnt");
      result.all += count;
      const auto word = std::find(kMemberStatusWords.begin(), kMemberStatusWords.end(), status);
      if (word != kMemberStatusWords.end()) result.by_status[word - kMemberStatusWords.begin()] = count;
      const bool filtered_in = request.statuses.empty() ||
                               std::find(request.statuses.begin(), request.statuses.end(), status) !=
                                   request.statuses.end();
      if (filtered_in) result.total += count;
    }
  }
  if (request.limit < 1 || request.offset < 0 || request.offset >= result.total) return;

  auto page = Prepared(PageQuery(request, with_text));
  if (with_text) page->bind(":txt", pattern);
  for (std::size_t i = 0; i < request.statuses.size(); ++i) page->bind(StatusParameter(i), request.statuses[i]);
  page->bind(":lim", request.limit);
  page->bind(":off", request.offset);
  const TMemberRowReader reader(*page);
  result.members.reserve(static_cast<std::size_t>(std::min(request.limit, result.total - request.offset)));
  while (page->executeStep()) {
    result.members.emplace_back();
    reader.Read(*page, result.members.back());
  }
}
