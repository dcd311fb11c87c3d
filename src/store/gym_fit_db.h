// TGymFitDB: the club's only persistent store, one SQLite database file with the settings, catalogue,
// members, check-ins, trainers, PT sessions and payments, and every club operation on it.
//
// Not safe for concurrent use: callers serialise every call (the API holds one lock around club routes).
// Validation failures are results (false plus the user-facing message); SQL errors are thrown as
// SQLite::Exception. Every operation that writes is all or nothing: a thrown error leaves no row of it
// behind, and its audit entry lands with it. Rows are never deleted, except a member photo that is removed.
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "store/audit_trail.h"
#include "store/member_profile.h"
#include "store/money_records.h"
#include "store/records.h"
#include "store/renewal_reminder_records.h"
#include "store/statement_cache.h"
#include "store/wal_checkpointer.h"

class TGymFitDB {
 public:
  // Opens or creates the database at db_path (creating the folder chain), tunes the connection,
  // folds in the write-ahead log a crashed run left, creates the schema, writes the first-run settings row,
  // refreshes member statuses and starts the background checkpoints (timing: tests shorten it).
  explicit TGymFitDB(const std::string& db_path, TWalCheckpointTiming checkpoint_timing = {});
  // Checkpoints and truncates the write-ahead log, optimises and closes.
  ~TGymFitDB();
  TGymFitDB(const TGymFitDB&) = delete;
  TGymFitDB& operator=(const TGymFitDB&) = delete;

  const std::string& DbPath() const { return db_path_; }

  // ---- Reads for the report and state builders ----
  // A prepared read on the store's connection: bind named values (":name"), then step through the rows
  // with executeStep() and read columns by name.
  SQLite::Statement OpenQuery(const std::string& sql);
  int LastInsertId();
  // Fill a record from the current row of a query over the matching table (columns by name).
  static void ReadPlanRow(const SQLite::Statement& row, TPlanRecord& plan);
  static void ReadMemberRow(const SQLite::Statement& row, TMemberRecord& member);
  static void ReadCheckinRow(const SQLite::Statement& row, TCheckinRecord& checkin);
  static void ReadTrainerRow(const SQLite::Statement& row, TTrainerRecord& trainer);
  static void ReadSessionRow(const SQLite::Statement& row, TPTSessionRecord& session);
  // Needs an nfc_qr_code column in the row (the payment reads join it from members).
  static void ReadPaymentRow(const SQLite::Statement& row, TPaymentRecord& payment);

  // ---- Acting staff and the audit trail ----
  // The member of staff the writes from here on are done for: the actor of their audit entries and the
  // staff of their payments. "Front desk" until set; a blank name sets "Front desk" as well.
  void SetActingStaff(const std::string& name);
  const std::string& ActingStaff() const { return acting_staff_; }
  // One entry by the acting staff, stamped now; inside the caller's transaction when there is one.
  void RecordAudit(const std::string& action, const std::string& subject, const std::string& details);
  void ReadAudit(const TAuditQuery& query, TAuditPage& page);

  // ---- Vocabulary, formats and presets (stateless) ----
  static double RoundMoney(double x);
  static std::string TodayStr();
  static std::string NowStr();
  static std::string DateStrOffset(int days);
  static std::string DateStr(std::chrono::sys_days date);
  static bool ParseIsoDate(const std::string& text, std::chrono::sys_days& date);
  static int DaysUntil(const std::string& date_text);
  static int DaysUntil(const std::string& date_text, std::chrono::sys_days today);
  static std::string FormatMoney(double amount, const std::string& currency);
  static std::string NormalizeCategory(const std::string& text);
  static std::string NormalizePaymentMethod(const std::string& text);
  static std::string NormalizeSpecialty(const std::string& text);
  static std::string NormalizeSessionStatus(const std::string& text);
  static void ApplyPreset(const std::string& preset_type, TGymSettings& settings);

  // ---- Settings, status refresh and dashboard figures ----
  void GetSettings(TGymSettings& settings);
  // audit_action names the change in the trail (a preset applied is saved like any other settings).
  bool SaveSettings(const TGymSettings& settings, std::string& error,
                    const char* audit_action = NAuditAction::kSettingsSave);
  void RefreshMemberStatuses();
  void GetKpis(TClubKpis& kpis);

  // ---- Plans and members ----
  bool GetPlan(int id, TPlanRecord& plan);
  // plan.id below 1 inserts a new plan; otherwise updates that id.
  bool SavePlan(const TPlanRecord& plan, int& plan_id, std::string& error);
  bool GetMember(int id, TMemberRecord& member);
  bool FindMember(const std::string& code, TMemberRecord& member);
  // One page of the member list with the counts its filters show. Brings every status up to date first,
  // as the state document does, so the filter and the counts read today's statuses.
  void SearchMembers(const TMemberSearchRequest& request, TMemberSearchResult& result);
  // The members FindMember chooses from for this code, at most max_members of them; the first is the one
  // FindMember returns.
  void FindCheckinCandidates(const std::string& code, int max_members, TCheckinCandidates& candidates);
  std::string NextMemberNo();
  bool RegisterMember(const TRegistrationRequest& request, TMemberRecord& member, TPaymentRecord& payment,
                      std::string& error);
  bool MemberAction(const TMemberActionRequest& request, TMemberRecord& member, TPaymentRecord& payment,
                    std::string& error);

  // ---- Member profiles ----
  // False for an unknown member. limit caps each of the three lists.
  bool ReadMemberHistory(int member_id, int limit, TMemberHistory& history);
  // Corrects the member's details; refused (false, error) for an unknown member, an empty name or code, or a
  // code that is another member's code or member number in any letter case. Phones may be shared.
  bool UpdateMember(const TMemberUpdate& update, TMemberRecord& member, std::string& error);
  // The members whose phone is the text, or is the same number once blanks, dashes and a leading "+254",
  // "254" or "0" are left out of both; at most max_members, oldest first.
  void FindPhoneOwners(const std::string& phone, int max_members, std::vector<TMemberRecord>& members);
  // bytes must be a JPEG, PNG or WebP image of at most kMaxMemberPhotoBytes; empty bytes remove the photo.
  bool SetMemberPhoto(int member_id, const std::string& bytes, bool& has_photo, std::string& error);
  bool GetMemberPhoto(int member_id, TMemberPhoto& photo);

  // ---- Check-in desk ----
  // True when a check-in row was written (refusals included).
  bool CheckInMember(const TCheckinRequest& request, TCheckinOutcome& outcome);
  // Today's check-in count and takings, the latest check-ins, and (member_id 1 or more) that member's
  // check-ins today, at most member_limit. Reads today's rows through the day indexes only.
  void ReadDeskSnapshot(int latest_limit, int member_id, int member_limit, TDeskSnapshot& desk);

  // ---- Trainers and PT sessions ----
  bool GetTrainer(int id, TTrainerRecord& trainer);
  // trainer.id below 1 inserts a new trainer; otherwise updates that id.
  bool SaveTrainer(const TTrainerRecord& trainer, int& trainer_id, std::string& error);
  bool SavePTSession(const TPTSessionRequest& request, TPTSessionRecord& session, TPaymentRecord& payment,
                     std::string& error);

  // ---- Payments, sales and receipt lookup ----
  std::string NextReceiptNo();
  bool RecordSupplementSale(const TSaleRequest& request, TPaymentRecord& payment, int& remaining_stock,
                            std::string& error);
  // By id when the key reads as an integer of 1 or more, else by receipt number in any letter case.
  bool FindPayment(const std::string& key, TPaymentRecord& payment);

  // ---- Corrections, the till and the cash-up ----
  // Voids or refunds a payment by writing a new payment with a negative amount and the row that ties the
  // two together; the original payment never changes. A void of a supplement puts its units back on the
  // shelf.
  bool CorrectPayment(const TCorrectionRequest& request, TCorrectionOutcome& outcome, std::string& error);
  // Marks the session Cancelled; with refund, also refunds all that is left of the booking's payment when
  // the booking recorded which payment it took (refunded then holds the correction). All or nothing.
  bool CancelPTSession(int session_id, bool refund, const std::string& reason, TPTSessionRecord& session,
                       std::optional<TCorrectionOutcome>& refunded, std::string& error);
  // Every line of the sale, its stock, renewals, payments and sale rows land together, or nothing does.
  // member is the sale's member as it stands after its renewals (zeroed for a sale without one).
  bool RecordTillSale(const TTillSaleRequest& request, TTillSale& sale, TMemberRecord& member, std::string& error);
  // By sale id when the key reads as an integer of 1 or more, else by receipt number in any letter case.
  bool FindTillSale(const std::string& key, TTillSale& sale);
  // The figures of one day ("yyyy-mm-dd").
  void ReadCashUp(const std::string& date, TCashUp& cash_up);

  // ---- Renewal reminders ----
  // The members to remind on the given day, soonest expiry first: those expiring from that day to the end
  // of the alert window ("before") and those whose membership ended the day before ("after"), without the
  // frozen, those without a phone number and those already sent this reminder for this expiry date.
  // Failed attempts do not count as sent, so a member stays due until a send succeeds or the reminder's days
  // are over (the alert window; for "after", the day after expiry and, once an attempt has failed, two days
  // more); failed_attempts lets a sender give up sooner.
  void DueRenewalReminders(std::chrono::sys_days today, std::vector<TRenewalReminderDue>& due);
  // One attempt, stamped now. False, with nothing written, for a send when this reminder was already sent
  // to this member for this expiry date; failures are always written.
  bool RecordRenewalReminder(const TRenewalReminderAttempt& attempt);
  // The latest attempts, newest first, at most limit of them (1 to kMaxRenewalReminderLog).
  void RenewalReminderLog(int limit, std::vector<TRenewalReminderLogEntry>& entries);
  // The days before expiry a membership counts as expiring; a database edited by hand may hold no window.
  static int AlertWindowDays(const TGymSettings& settings);

  // ---- Restoring a backup ----
  // Lends the store's connection to replace, which swaps the database's contents with its own statements
  // and transactions, then makes the store serve what the database now holds: the kept statements are
  // prepared afresh, tables and indexes this version has and the restored data lacks are made, and member
  // statuses are brought up to today. Nothing is lent out or open on the connection meanwhile, so replace may
  // attach another database and copy whole pages. Callers serialise this like every other call, so no request
  // reads a database half replaced.
  void ReplaceContents(const std::function<void(SQLite::Database&)>& replace);

 private:
  struct TPaymentDraft {
    int member_id = 0;
    std::string member_no;
    std::string member_name;
    std::string item_name;
    std::string category;
    double amount = 0;
    std::string payment_method;
    std::string reference_no;
    std::string valid_until;
    std::string created_at;
  };

  // The kept prepared statement for this text (see TStatementCache), lent for one use.
  TStatementCache::TLease Prepared(const std::string& sql) { return statements_->Get(sql); }
  // Runs steps as one transaction that takes the write lock at once, so every number read inside (the
  // next member or receipt number, the stock on hand) is still true when the rows are written. Committed
  // when steps returns, rolled back when it throws. Only public operations call this, once each, and never
  // from inside another: SQLite has no nested transactions. Statements leased inside steps are given back
  // (and so reset) before the commit.
  template <typename Steps>
  auto InOneTransaction(Steps&& steps) -> decltype(steps()) {
    SQLite::Transaction transaction(*connection_, SQLite::TransactionBehavior::IMMEDIATE);
    auto result = steps();
    transaction.commit();
    return result;
  }
  // InOneTransaction for operations whose later steps may still refuse after earlier ones wrote (a till
  // sale's fifth line out of stock): a false result rolls back everything the steps wrote.
  template <typename Steps>
  bool InAllOrNothingTransaction(Steps&& steps) {
    SQLite::Transaction transaction(*connection_, SQLite::TransactionBehavior::IMMEDIATE);
    if (!steps()) return false;  // the transaction rolls back as it goes out of scope
    transaction.commit();
    return true;
  }
  void CreateSchema();
  void EnsureDefaultSettings();
  // SaveSettings inside a transaction its caller holds.
  bool WriteSettings(const TGymSettings& settings, std::string& error);
  // Also notes the acting staff as the payment's staff.
  bool RecordPayment(const TPaymentDraft& draft, TPaymentRecord& payment);

  // The steps of the public operations that a till sale, a PT cancellation or a correction run inside their
  // own transaction: each writes nothing when it refuses, and never opens a transaction itself.
  // A sale of one catalogue item; a till sale linked to a member (buyer) records it as that member's payment,
  // so it stands in their history and its receipt shows their number.
  bool SellItem(const TSaleRequest& request, const TMemberRecord* buyer, TPaymentRecord& payment,
                int& remaining_stock, std::string& error);
  bool RenewMember(const TMemberRecord& found, int plan_id, const TGymSettings& settings,
                   const std::string& payment_method, const std::string& reference_no, TPaymentRecord& payment,
                   std::string& error);
  bool WriteCorrection(const TCorrectionRequest& request, TCorrectionOutcome& outcome, std::string& error);
  // A voided supplement's units back in stock: the till line's quantity and plan, or for a sale made one
  // item at a time the "Nx " of its item name and the plan of that name.
  void RestockVoidedSupplement(const TPaymentRecord& original);
  // A membership of the given length from the settings' alert window: "Active" or "Expiring".
  static std::string StatusForDaysLeft(int days_left, const TGymSettings& settings);

  std::string db_path_;
  std::string acting_staff_ = kFrontDeskStaff;
  std::unique_ptr<SQLite::Database> connection_;
  // Freed before the connection closes: a connection with statements still prepared cannot close.
  std::unique_ptr<TStatementCache> statements_;
  std::unique_ptr<TWalCheckpointer> checkpointer_;
};

// Makes a member of staff the store's acting staff for one request, and gives the previous one back after.
class TActingStaffScope {
 public:
  TActingStaffScope(TGymFitDB& db, const std::string& name) : db_(db), previous_(db.ActingStaff()) {
    db_.SetActingStaff(name);
  }
  ~TActingStaffScope() { db_.SetActingStaff(previous_); }
  TActingStaffScope(const TActingStaffScope&) = delete;
  TActingStaffScope& operator=(const TActingStaffScope&) = delete;

 private:
  TGymFitDB& db_;
  const std::string previous_;
};
