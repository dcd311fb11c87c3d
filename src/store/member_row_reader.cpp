/*
 * Turns query rows into member records by numeric column position. The constructor finds each
 * position by name and Read uses the stored ones, so a reader fits only results laid out like the
 * query it was made from.
 */
#include "store/member_row_reader.h"

#include "store/clock.h"
#include "store/gym_fit_db.h"

namespace {

// In the order of at_.
constexpr std::array<const char*, 14> kMemberColumns = {
    "id",         "member_no",   "full_name", "phone",     "nfc_qr_code",       "plan_id",        "plan_name",
    "start_date", "expiry_date", "status",    "locker_no", "emergency_contact", "total_checkins", "created_at"};

}  // namespace

TMemberRowReader::TMemberRowReader(const SQLite::Statement& query) : today_(TClubClock::Today()) {
  // SQLiteCpp throws for a name the result lacks, so an unsuitable query fails here, before a row
  // is read.
  for (std::size_t i = 0; i < kMemberColumns.size(); ++i) at_[i] = query.getColumnIndex(kMemberColumns[i]);
}

void TMemberRowReader::Read(const SQLite::Statement& row, TMemberRecord& member) const {
  // The numbers follow kMemberColumns, so moving a name there shifts them here.
  member.id = row.getColumn(at_[0]).getInt();
  member.member_no = row.getColumn(at_[1]).getString();
  member.full_name = row.getColumn(at_[2]).getString();
  member.phone = row.getColumn(at_[3]).getString();
  member.nfc_qr_code = row.getColumn(at_[4]).getString();
  member.plan_id = row.getColumn(at_[5]).getInt();
  member.plan_name = row.getColumn(at_[6]).getString();
  member.start_date = row.getColumn(at_[7]).getString();
  member.expiry_date = row.getColumn(at_[8]).getString();
  member.status = row.getColumn(at_[9]).getString();
  member.locker_no = row.getColumn(at_[10]).getString();
  member.emergency_contact = row.getColumn(at_[11]).getString();
  member.total_checkins = row.getColumn(at_[12]).getInt();
  // Worked out rather than read from a column; it needs the expiry_date filled in above.
  member.days_left = TGymFitDB::DaysUntil(member.expiry_date, today_);
  member.created_at = row.getColumn(at_[13]).getString();
}
