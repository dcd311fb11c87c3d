// The acting member of staff and the audit trail.
#include "store/gym_fit_db.h"
#include "store/like_pattern.h"
#include "store/row_reading.h"
#include "common/text.h"

namespace {

// Shared by the count and the page query in ReadAudit, so that the total and the rows obey the
// same filter.
constexpr const char* kAuditFilter =
    " FROM audit_trail WHERE at >= :from AND at <= :to AND (:any = 1 OR actor LIKE :lq ESCAPE '\\' OR "
    "action LIKE :lq ESCAPE '\\' OR subject LIKE :lq ESCAPE '\\' OR details LIKE :lq ESCAPE '\\')";

template <typename Statement>
void BindAuditFilter(Statement& query, const TAuditQuery& request) {
  const std::string text = Trim(request.text);
  // A blank start binds as empty text, which sorts before every stored time and so leaves that end
  // open.
  query.bind(":from", Trim(request.from_date));
  // A date's last second; "9" sorts after every date and time the trail holds.
  const std::string to = Trim(request.to_date);
  // An entry at 18:20 on the end day sorts after the bare date, which is a shorter text, so the
  // time is needed to include it.
  query.bind(":to", to.empty() ? std::string("9") : to + " 23:59:59");
  query.bind(":any", text.empty() ? 1 : 0);
  query.bind(":lq", LikeFragmentPattern(text));
}

}  // namespace

void TGymFitDB::SetActingStaff(const std::string& name) {
  acting_staff_ = Trim(name);
  if (acting_staff_.empty()) acting_staff_ = kFrontDeskStaff;
}

void TGymFitDB::RecordAudit(const std::string& action, const std::string& subject, const std::string& details) {
  auto insert = Prepared(
      "INSERT INTO audit_trail (at, actor, action, subject, details) VALUES (:at, :ac, :an, :sb, :dt);");
  insert->bind(":at", NowStr());
  insert->bind(":ac", acting_staff_);
  insert->bind(":an", action);
  insert->bind(":sb", subject);
  insert->bind(":dt", details);
  insert->exec();
}

void TGymFitDB::ReadAudit(const TAuditQuery& request, TAuditPage& page) {
  page = {};
  {
    // Counted without the limit, so with 120 matches and a page of 50 the total still reads 120.
    auto count = Prepared(std::string("SELECT COUNT(*) AS cnt") + kAuditFilter + ";");
    BindAuditFilter(*count, request);
    if (count->executeStep()) page.total = ColumnInt(*count, "cnt");
  }
  // Entries of the same second are ordered by id, so paging by offset neither repeats nor skips
  // one while the trail stands still.
  auto rows = Prepared(std::string("SELECT *") + kAuditFilter +
                       " ORDER BY at DESC, id DESC LIMIT :limit OFFSET :offset;");
  BindAuditFilter(*rows, request);
  rows->bind(":limit", request.limit);
  rows->bind(":offset", request.offset);
  while (rows->executeStep()) {
    page.entries.push_back({ColumnInt(*rows, "id"), ColumnText(*rows, "at"), ColumnText(*rows, "actor"),
                            ColumnText(*rows, "action"), ColumnText(*rows, "subject"),
                            ColumnText(*rows, "details")});
  }
}
