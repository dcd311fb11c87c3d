// The store session: opening, tuning, schema, first-run settings, closing, and the row readers.
#include "store/gym_fit_db.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "store/connection_tuning.h"
#include "store/member_row_reader.h"
#include "store/row_reading.h"
#include "store/schema.h"

TGymFitDB::TGymFitDB(const std::string& db_path, TWalCheckpointTiming checkpoint_timing) : db_path_(db_path) {
  const std::filesystem::path folder = std::filesystem::path(db_path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  // Callers serialise every use of the store, so the connection skips SQLite's own per-call locking
  // (a large member list reads hundreds of thousands of column values).
  connection_ = std::make_unique<SQLite::Database>(db_path,
                                                   SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
  TuneConnection(*connection_);
  // The log a crashed run left behind holds committed work; folding it in now keeps it from growing on
  // top of that. Should a reader keep it from finishing, the background checkpoints finish it later.
  TWalCheckpointer::TruncateLog(*connection_, "at start-up");
  statements_ = std::make_unique<TStatementCache>(*connection_);
  CreateSchema();
  EnsureDefaultSettings();
  RefreshMemberStatuses();
  // Checkpoints move off the desk's commits: an automatic checkpoint inside a check-in's commit stalls
  // that request for many milliseconds once the log has grown. The checkpointer replaces SQLite's own.
  checkpointer_ = std::make_unique<TWalCheckpointer>(*connection_, db_path, checkpoint_timing);
}

TGymFitDB::~TGymFitDB() {
  checkpointer_.reset();
  statements_.reset();
  if (!connection_) return;
  // Leaves a self-contained database file behind: the write-ahead log is folded in and emptied.
  TWalCheckpointer::TruncateLog(*connection_, "at closing");
  char* failure = nullptr;
  if (sqlite3_exec(connection_->getHandle(), "PRAGMA optimize;", nullptr, nullptr, &failure) != SQLITE_OK) {
    std::fprintf(stderr, "zevaro-fit: PRAGMA optimize on %s failed at closing: %s\n", db_path_.c_str(),
                 failure != nullptr ? failure : "unknown error");
  }
  sqlite3_free(failure);
  connection_.reset();
}

void TGymFitDB::CreateSchema() {
  for (const char* table : kClubTables) connection_->exec(table);
  for (const char* index : kClubIndexes) connection_->exec(index);
}

void TGymFitDB::EnsureDefaultSettings() {
  // The first-run row and its preset land together: a crash between them would leave a row no preset
  // ever filled, which a later start would take as already set up.
  InOneTransaction([this] {
    {
      auto count = Prepared("SELECT COUNT(*) AS cnt FROM settings;");
      if (count->executeStep() && ColumnInt(*count, "cnt") > 0) return true;
    }
    connection_->exec(
        "INSERT INTO settings (id, club_name, branch_name, preset_type, currency, paybill_no, till_no, tax_pin, "
        "phone, receipt_footer, expiry_alert_days, freeze_allowed, brand_color, address_line, tagline, "
        "logo_data_uri) VALUES (1, 'Zevaro Fit: Gym & Club', 'Main Floor', 'neighborhood_gym_ke', 'KES', '', '', "
        "'', '', '', 5, 1, '#16a34a', '', '', '');");
    TGymSettings first_run;
    ApplyPreset("neighborhood_gym_ke", first_run);
    std::string ignored;
    return WriteSettings(first_run, ignored);
  });
}

void TGymFitDB::ReplaceContents(const std::function<void(SQLite::Database&)>& replace) {
  // A kept statement may still hold a read open, which would keep the copy from writing, and it was prepared
  // on the tables as they were.
  statements_ = std::make_unique<TStatementCache>(*connection_);
  replace(*connection_);
  CreateSchema();
  EnsureDefaultSettings();
  RefreshMemberStatuses();
}

SQLite::Statement TGymFitDB::OpenQuery(const std::string& sql) { return SQLite::Statement(*connection_, sql); }

int TGymFitDB::LastInsertId() { return static_cast<int>(connection_->getLastInsertRowid()); }

void TGymFitDB::ReadPlanRow(const SQLite::Statement& row, TPlanRecord& plan) {
  plan.id = ColumnInt(row, "id");
  plan.name = ColumnText(row, "name");
  plan.category = ColumnText(row, "category");
  plan.duration_days = ColumnInt(row, "duration_days");
  plan.price = ColumnReal(row, "price");
  plan.stock_qty = ColumnInt(row, "stock_qty");
  plan.active = ColumnFlag(row, "active");
}

void TGymFitDB::ReadMemberRow(const SQLite::Statement& row, TMemberRecord& member) {
  TMemberRowReader(row).Read(row, member);
}

void TGymFitDB::ReadCheckinRow(const SQLite::Statement& row, TCheckinRecord& checkin) {
  checkin.id = ColumnInt(row, "id");
  checkin.member_id = ColumnInt(row, "member_id");
  checkin.member_no = ColumnText(row, "member_no");
  checkin.member_name = ColumnText(row, "member_name");
  checkin.checkin_time = ColumnText(row, "checkin_time");
  checkin.method = ColumnText(row, "method");
  checkin.access_result = ColumnText(row, "access_result");
  checkin.notes = ColumnText(row, "notes");
}

void TGymFitDB::ReadTrainerRow(const SQLite::Statement& row, TTrainerRecord& trainer) {
  trainer.id = ColumnInt(row, "id");
  trainer.full_name = ColumnText(row, "full_name");
  trainer.phone = ColumnText(row, "phone");
  trainer.specialty = ColumnText(row, "specialty");
  trainer.commission_pct = ColumnReal(row, "commission_pct");
  trainer.active = ColumnFlag(row, "active");
}

void TGymFitDB::ReadSessionRow(const SQLite::Statement& row, TPTSessionRecord& session) {
  session.id = ColumnInt(row, "id");
  session.trainer_id = ColumnInt(row, "trainer_id");
  session.trainer_name = ColumnText(row, "trainer_name");
  session.member_name = ColumnText(row, "member_name");
  session.session_date = ColumnText(row, "session_date");
  session.fee = ColumnReal(row, "fee");
  session.trainer_cut = ColumnReal(row, "trainer_cut");
  session.status = ColumnText(row, "status");
  session.notes = ColumnText(row, "notes");
}

void TGymFitDB::ReadPaymentRow(const SQLite::Statement& row, TPaymentRecord& payment) {
  payment.id = ColumnInt(row, "id");
  payment.receipt_no = ColumnText(row, "receipt_no");
  payment.member_id = ColumnInt(row, "member_id");
  payment.member_no = ColumnText(row, "member_no");
  payment.member_name = ColumnText(row, "member_name");
  payment.item_name = ColumnText(row, "item_name");
  payment.category = ColumnText(row, "category");
  payment.amount = ColumnReal(row, "amount");
  payment.payment_method = ColumnText(row, "payment_method");
  payment.reference_no = ColumnText(row, "reference_no");
  payment.valid_until = ColumnText(row, "valid_until");
  payment.nfc_qr_code = ColumnText(row, "nfc_qr_code");
  payment.created_at = ColumnText(row, "created_at");
}
