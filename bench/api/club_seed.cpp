/*
 * Fills the club's tables through reused prepared inserts between one BEGIN and one COMMIT.
 * SeedClub passes a single generator with a fixed seed through the steps, so their order and the
 * number of draws in them decide the rows: an extra draw shifts what follows it. Check-ins and
 * payments refer to members by position, 1 to the member count, and sessions to trainers likewise,
 * which relies on empty tables numbering their rows from 1. Dates are offsets from today.
 */
#include "club_seed.h"

#include <random>
#include <string>

#include "store/gym_fit_db.h"

namespace {

constexpr int kTrainers = 12;
constexpr int kSessions = 5000;
constexpr int kHistoryDays = 365;

// The format opens with a space that parts date from time: 36000 gives " 10:00:00" after the date.
std::string Timestamp(int days_ago, int second_of_day) {
  char clock[32];
  std::snprintf(clock, sizeof clock, " %02d:%02d:%02d", second_of_day / 3600, second_of_day / 60 % 60,
                second_of_day % 60);
  return TGymFitDB::DateStrOffset(-days_ago) + clock;
}

// The n-th of count rows spread evenly over the past year, oldest first, as a club writes them.
std::string HistoryMoment(int n, int count) {
  // 64-bit because span is 22,338,000 seconds, and its product with a row number in the hundreds
  // of thousands overflows an int.
  const long long span = static_cast<long long>(kHistoryDays) * 17 * 3600;  // opening hours 05:00 to 22:00
  // Dividing by count + 1 keeps the offset below span even for n == count, so the newest row falls
  // yesterday at the latest. Row 1 of 3 gets offset 5,584,500: 91 full days and 15,300 seconds,
  // hence 274 days ago at 09:15:00.
  const long long offset = span * n / (count + 1);
  const int days_ago = kHistoryDays - static_cast<int>(offset / (17 * 3600));
  return Timestamp(days_ago, 5 * 3600 + static_cast<int>(offset % (17 * 3600)));
}

void Run(TGymFitDB& db, const char* sql) { db.OpenQuery(sql).exec(); }

void SeedCatalogue(TGymFitDB& db) {
  // Monthly Gym has to stay the first row: SeedMembers writes plan_id 1 together with that name.
  Run(db,
      "INSERT INTO plans (name, category, duration_days, price, stock_qty, active) VALUES "
      "('Monthly Gym', 'Membership', 30, 2500, 0, 1), ('Quarterly Gym', 'Membership', 90, 6500, 0, 1), "
      "('Daily Walk-In Pass', 'Day Pass', 1, 500, 0, 1), ('Whey Protein', 'Supplement', 0, 4500, 40, 1), "
      "('Energy Bar', 'Supplement', 0, 250, 3, 1);");
  SQLite::Statement trainer = db.OpenQuery(
      "INSERT INTO trainers (full_name, phone, specialty, commission_pct, active) VALUES (:n, :p, 'Strength & "
      "Conditioning', 40, 1);");
  for (int t = 1; t <= kTrainers; ++t) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    trainer.reset();
    trainer.bind(":n", "Coach " + std::to_string(t));
    trainer.bind(":p", "0799" + std::to_string(100000 + t));
    trainer.exec();
  }
}

void SeedMembers(TGymFitDB& db, int count, std::mt19937& random) {
  SQLite::Statement member = db.OpenQuery(
      "INSERT INTO members (member_no, full_name, phone, nfc_qr_code, plan_id, plan_name, start_date, expiry_date, "
      "status, locker_no, emergency_contact, total_checkins, created_at) VALUES (:no, :name, :phone, :code, 1, "
      "'Monthly Gym', :start, :expiry, :status, '', '', :visits, :created);");
  std::uniform_int_distribution<int> expiry_offset(-60, 45);
  for (int i = 1; i <= count; ++i) {
    const std::string member_no = SeededMemberNo(i);
    const int days_left = expiry_offset(random);
    member.reset();
    member.bind(":no", member_no);
    member.bind(":name", "Member " + std::to_string(i));
    member.bind(":phone", "07" + std::to_string(10000000 + i));
    member.bind(":code", "QR-" + member_no);
    // The start lies 30 days before the expiry, the length of the Monthly Gym plan.
    member.bind(":start", TGymFitDB::DateStrOffset(days_left - 30));
    member.bind(":expiry", TGymFitDB::DateStrOffset(days_left));
    // The tests run in this order: member 97 is Frozen whatever its date, then -1 days left is
    // Expired, 0 to 5 Expiring and 6 Active.
    member.bind(":status", i % 97 == 0 ? "Frozen" : days_left < 0 ? "Expired" : days_left <= 5 ? "Expiring" : "Active");
    member.bind(":visits", i % 50);
    // Timestamp counts backwards, so the sign is flipped: 10 days left gives 20 days ago, the same
    // day as the start.
    member.bind(":created", Timestamp(30 - days_left, 36000));
    member.exec();
  }
}

void SeedCheckins(TGymFitDB& db, int members, int count, std::mt19937& random) {
  SQLite::Statement checkin = db.OpenQuery(
      "INSERT INTO checkins (member_id, member_no, member_name, checkin_time, method, access_result, notes) VALUES "
      "(:id, :no, :name, :time, 'QR/NFC', 'Granted', 'Valid membership verified');");
  // Needs at least one member, since the distribution requires its lower bound not to exceed the
  // upper.
  std::uniform_int_distribution<int> who(1, members);
  for (int i = 0; i < count; ++i) {
    const int id = who(random);
    checkin.reset();
    checkin.bind(":id", id);
    checkin.bind(":no", SeededMemberNo(id));
    checkin.bind(":name", "Member " + std::to_string(id));
    checkin.bind(":time", HistoryMoment(i, count));
    checkin.exec();
  }
}

void SeedPayments(TGymFitDB& db, int members, int count, std::mt19937& random) {
  SQLite::Statement payment = db.OpenQuery(
      "INSERT INTO payments (receipt_no, member_id, member_no, member_name, item_name, category, amount, "
      "payment_method, reference_no, valid_until, created_at) VALUES (:receipt, :id, :no, :name, :item, :category, "
      ":amount, 'M-Pesa', '', '', :created);");
  // Parallel to amounts: one drawn index picks both the category and its price.
  const char* const categories[] = {"Membership", "Renewal", "Supplement", "Day Pass"};
  const double amounts[] = {2500, 2500, 4500, 500};
  std::uniform_int_distribution<int> who(1, members);
  std::uniform_int_distribution<int> kind(0, 3);
  for (int i = 1; i <= count; ++i) {
    // Drawn for walk-ins too, so a day pass has member id 0 and WALK-IN as its number but still
    // carries a member's name.
    const int id = who(random);
    const int k = kind(random);
    payment.reset();
    payment.bind(":receipt", "GF-PAY-" + std::to_string(100 + i));
    payment.bind(":id", k == 3 ? 0 : id);
    payment.bind(":no", k == 3 ? std::string("WALK-IN") : SeededMemberNo(id));
    payment.bind(":name", "Member " + std::to_string(id));
    payment.bind(":item", categories[k]);
    payment.bind(":category", categories[k]);
    payment.bind(":amount", amounts[k]);
    payment.bind(":created", HistoryMoment(i, count));
    payment.exec();
  }
}

void SeedSessions(TGymFitDB& db, std::mt19937& random) {
  SQLite::Statement session = db.OpenQuery(
      "INSERT INTO pt_sessions (trainer_id, trainer_name, member_name, session_date, fee, trainer_cut, status, "
      "notes) VALUES (:trainer, :trainer_name, 'Member', :date, 1500, 600, :status, '');");
  std::uniform_int_distribution<int> trainer(1, kTrainers);
  std::uniform_int_distribution<int> day(0, kHistoryDays);
  // Session dates are drawn at random, unlike the ordered check-ins and payments; one session in
  // ten is cancelled, 500 of the 5000.
  for (int i = 1; i <= kSessions; ++i) {
    const int t = trainer(random);
    session.reset();
    session.bind(":trainer", t);
    session.bind(":trainer_name", "Coach " + std::to_string(t));
    session.bind(":date", TGymFitDB::DateStrOffset(-day(random)));
    session.bind(":status", i % 10 == 0 ? "Cancelled" : "Completed");
    session.exec();
  }
}

}  // namespace

// The one place that forms the number, shared by the seeded rows and the check-in load so that
// they match: 1 gives GF-1001.
std::string SeededMemberNo(int n) { return "GF-" + std::to_string(1000 + n); }

void SeedClub(TGymFitDB& db, const TClubSize& size) {
  std::mt19937 random(20250610);
  // Without an open transaction SQLite would commit after each insert.
  Run(db, "BEGIN;");
  SeedCatalogue(db);
  SeedMembers(db, size.members, random);
  SeedCheckins(db, size.members, size.checkins, random);
  SeedPayments(db, size.members, size.payments, random);
  SeedSessions(db, random);
  Run(db, "COMMIT;");
}
