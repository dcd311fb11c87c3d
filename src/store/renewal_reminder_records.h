// The records of the renewal reminders: who is due one today, an attempt to send one, and the log of attempts.
#pragma once

#include <string>
#include <string_view>

// "before": the membership ends within the alert window; "after": it ended the day before.
enum class TRenewalReminderKind { Before, After };
// Only a sent reminder is final; a failed one may be tried again while the member is still due.
enum class TRenewalReminderStatus { Sent, Failed };

// The words the database keeps and the log shows.
constexpr std::string_view RenewalReminderKindWord(TRenewalReminderKind kind) {
  return kind == TRenewalReminderKind::After ? "after" : "before";
}
constexpr std::string_view RenewalReminderStatusWord(TRenewalReminderStatus status) {
  return status == TRenewalReminderStatus::Failed ? "failed" : "sent";
}

inline constexpr int kMaxRenewalReminderLog = 500;

struct TRenewalReminderDue {
  int member_id = 0;
  std::string member_no;
  std::string full_name;
  std::string phone;
  std::string plan_name;
  std::string expiry_date;
  int days_left = 0;  // from the day asked about; -1 for an "after" reminder
  TRenewalReminderKind kind = TRenewalReminderKind::Before;
  int failed_attempts = 0;  // earlier failures of this same reminder, so a sender can give up
};

struct TRenewalReminderAttempt {
  int member_id = 0;
  std::string expiry_date;  // the expiry the reminder was about, as the due list gave it
  TRenewalReminderKind kind = TRenewalReminderKind::Before;
  std::string channel;
  TRenewalReminderStatus status = TRenewalReminderStatus::Sent;
  std::string detail;  // the provider's answer or the reason of a failure
};

struct TRenewalReminderLogEntry {
  int id = 0;
  int member_id = 0;
  std::string member_no;    // joined on read; empty when the member row is gone
  std::string member_name;  // joined on read
  std::string expiry_date;
  TRenewalReminderKind kind = TRenewalReminderKind::Before;
  std::string sent_at;
  std::string channel;
  TRenewalReminderStatus status = TRenewalReminderStatus::Sent;
  std::string detail;
};
