// The audit trail, page by page: who changed what, newest first.
#include <limits>

#include "api/club_routes.h"
#include "api/json_body.h"
#include "api/record_json.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

constexpr int kDefaultPageSize = 50;
constexpr int kLargestPage = 500;

// A "yyyy-mm-dd" date, or blank for an open end; anything else is a bad request.
std::string QueryDate(const TClubCall& call, const char* name) {
  const std::string text = Trim(QueryParam(call, name));
  if (text.empty()) return text;
  std::chrono::sys_days date;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !TGymFitDB::ParseIsoDate(text, date)) {
    throw TBadFieldValue(name);
  }
  return TGymFitDB::DateStr(date);
}

}  // namespace

void AuditRoute(TClubCall& call) {
  TAuditQuery query;
  query.from_date = QueryDate(call, "from");
  query.to_date = QueryDate(call, "to");
  query.text = Trim(QueryParam(call, "q"));
  query.offset = QueryInt(call, "offset", 0, 0, std::numeric_limits<int>::max());
  query.limit = QueryInt(call, "limit", kDefaultPageSize, 1, kLargestPage);

  TAuditPage page;
  call.db.ReadAudit(query, page);
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const TAuditEntry& entry : page.entries) entries.push_back(AuditEntryJson(entry));
  auto reply = OkReply();
  reply["total"] = page.total;
  reply["entries"] = std::move(entries);
  SendReply(call, reply);
}
