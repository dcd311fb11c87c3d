// Renewal reminders: who is due one on a day, and the record of every attempt that keeps a sent reminder
// from going out twice.
#include <algorithm>
#include <chrono>

#include "store/gym_fit_db.h"
#include "store/row_reading.h"

namespace {

// A membership that has ended is due its "after" reminder; one still running, its "before" reminder. The "after"
// reminder is due the day after expiry, and while a failed attempt of it waits for a retry, up to
// kAfterRetryDays days later. The sent check names status = 'sent' so that it reads idx_reminders_sent_once.
constexpr int kAfterRetryDays = 2;
constexpr const char* kDueSql =
    "SELECT m.id, m.member_no, m.full_name, m.phone, m.plan_name, m.expiry_date, "
    "CASE WHEN m.expiry_date < :td THEN 'after' ELSE 'before' END AS kind, "
    "(SELECT COUNT(*) FROM renewal_reminders r WHERE r.member_id = m.id AND r.expiry_date = m.expiry_date "
    "AND r.kind = (CASE WHEN m.expiry_date < :td THEN 'after' ELSE 'before' END) AND r.status = 'failed') "
    "AS failed_attempts "
    "FROM members m "
    "WHERE (m.expiry_date = :yd OR (m.expiry_date >= :td AND m.expiry_date <= :al) "
    "OR (m.expiry_date >= :rt AND m.expiry_date < :yd AND EXISTS (SELECT 1 FROM renewal_reminders f "
    "WHERE f.member_id = m.id AND f.expiry_date = m.expiry_date AND f.kind = 'after' AND f.status = 'failed'))) "
    "AND m.status <> 'Frozen' AND TRIM(m.phone) <> '' "
    "AND NOT EXISTS (SELECT 1 FROM renewal_reminders s WHERE s.member_id = m.id "
    "AND s.expiry_date = m.expiry_date AND s.status = 'sent' "
    "AND s.kind = (CASE WHEN m.expiry_date < :td THEN 'after' ELSE 'before' END)) "
    "ORDER BY m.expiry_date, m.id;";

TRenewalReminderKind KindOf(const std::string& word) {
  return word == RenewalReminderKindWord(TRenewalReminderKind::After) ? TRenewalReminderKind::After
                                                                      : TRenewalReminderKind::Before;
}

TRenewalReminderStatus StatusOf(const std::string& word) {
  return word == RenewalReminderStatusWord(TRenewalReminderStatus::Failed) ? TRenewalReminderStatus::Failed
                                                                           : TRenewalReminderStatus::Sent;
}

}  // namespace

void TGymFitDB::DueRenewalReminders(std::chrono::sys_days today, std::vector<TRenewalReminderDue>& due) {
  due.clear();
  TGymSettings settings;
  GetSettings(settings);
  // The dates and not the stored statuses decide, since a status is only as fresh as its last refresh; the
  // frozen are the exception, as a freeze is a choice no date undoes.
  auto query = Prepared(kDueSql);
  query->bind(":yd", DateStr(today - std::chrono::days{1}));
  query->bind(":rt", DateStr(today - std::chrono::days{1 + kAfterRetryDays}));
  query->bind(":td", DateStr(today));
  query->bind(":al", DateStr(today + std::chrono::days{AlertWindowDays(settings)}));
  while (query->executeStep()) {
    TRenewalReminderDue member;
    member.member_id = ColumnInt(*query, "id");
    member.member_no = ColumnText(*query, "member_no");
    member.full_name = ColumnText(*query, "full_name");
    member.phone = ColumnText(*query, "phone");
    member.plan_name = ColumnText(*query, "plan_name");
    member.expiry_date = ColumnText(*query, "expiry_date");
    member.days_left = DaysUntil(member.expiry_date, today);
    member.kind = KindOf(ColumnText(*query, "kind"));
    member.failed_attempts = ColumnInt(*query, "failed_attempts");
    due.push_back(std::move(member));
  }
}

bool TGymFitDB::RecordRenewalReminder(const TRenewalReminderAttempt& attempt) {
  // The unique index settles a race between two senders as well: the second send finds the first one's row.
  auto insert = Prepared(
      "INSERT INTO renewal_reminders (member_id, expiry_date, kind, sent_at, channel, status, detail) "
      "VALUES (:mi, :ed, :kd, :at, :ch, :st, :dt) "
      "ON CONFLICT (member_id, expiry_date, kind) WHERE status = 'sent' DO NOTHING;");
  insert->bind(":mi", attempt.member_id);
  insert->bind(":ed", attempt.expiry_date);
  insert->bind(":kd", std::string(RenewalReminderKindWord(attempt.kind)));
  insert->bind(":at", NowStr());
  insert->bind(":ch", attempt.channel);
  insert->bind(":st", std::string(RenewalReminderStatusWord(attempt.status)));
  insert->bind(":dt", attempt.detail);
  return insert->exec() == 1;
}

void TGymFitDB::RenewalReminderLog(int limit, std::vector<TRenewalReminderLogEntry>& entries) {
  entries.clear();
  auto query = Prepared(
      "SELECT r.id, r.member_id, COALESCE(m.member_no, '') AS member_no, COALESCE(m.full_name, '') AS full_name, "
      "r.expiry_date, r.kind, r.sent_at, r.channel, r.status, r.detail "
      "FROM renewal_reminders r LEFT JOIN members m ON m.id = r.member_id ORDER BY r.id DESC LIMIT :lim;");
  query->bind(":lim", std::clamp(limit, 1, kMaxRenewalReminderLog));
  while (query->executeStep()) {
    TRenewalReminderLogEntry entry;
    entry.id = ColumnInt(*query, "id");
    entry.member_id = ColumnInt(*query, "member_id");
    entry.member_no = ColumnText(*query, "member_no");
    entry.member_name = ColumnText(*query, "full_name");
    entry.expiry_date = ColumnText(*query, "expiry_date");
    entry.kind = KindOf(ColumnText(*query, "kind"));
    entry.sent_at = ColumnText(*query, "sent_at");
    entry.channel = ColumnText(*query, "channel");
    entry.status = StatusOf(ColumnText(*query, "status"));
    entry.detail = ColumnText(*query, "detail");
    entries.push_back(std::move(entry));
  }
}
