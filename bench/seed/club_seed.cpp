/*
 * Fills a club database with made-up but repeatable data inside one transaction. A single seeded
 * generator runs through the roster and then every writing step, so the order of the steps is part
 * of the result. The roster is the common source for check-ins, members, payments and sessions,
 * which keeps names and numbers in agreement across tables. The check-in step also changes it by
 * counting visits, and the trainer names collected with the catalogue are needed later by payments
 * and sessions.
 */
#include "club_seed.h"

#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "club_roster.h"
#include "club_timeline.h"
#include "seeded_people.h"
#include "store/gym_fit_db.h"

namespace {

constexpr int kTrainers = 12;
constexpr int kSessions = 5000;
constexpr double kWalkInShare = 0.03;
constexpr double kWalkInFee = 500;

struct TSupplement {
  const char* name;
  double price;
};
// Names and prices repeat the supplement rows that SeedCatalogue inserts, so change them together.
constexpr TSupplement kSupplements[] = {{"Whey Protein", 4500}, {"Energy Bar", 250}};

void Run(TGymFitDB& db, const char* sql) { db.OpenQuery(sql).exec(); }

// Pads to three digits and lets longer serials grow: 7 gives GF-PAY-007 and 12345 gives
// GF-PAY-12345.
std::string ReceiptNo(int serial) {
  char receipt[32];
  std::snprintf(receipt, sizeof receipt, "GF-PAY-%.3d", serial);
  return receipt;
}

// The desk's own reference when none is typed: two capitals of the method and the receipt serial.
std::string DeskReference(const std::string& method, const std::string& receipt_no) {
  std::string reference = method.substr(0, 2);
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (char& c : reference) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Skips the seven characters of GF-PAY-, so Cash with GF-PAY-042 becomes CA-042. A change to the
  // receipt prefix has to be followed here.
  return reference + "-" + receipt_no.substr(7);
}

// The membership rows 1, 2 and 6 must match kSeededMembershipPlans in id, name, length and price,
// because member and payment rows are filled from that list and not from this table. The names are
// added to trainers in the order of insertion, which SeedSessions relies on.
void SeedCatalogue(TGymFitDB& db, std::mt19937& random, std::vector<std::string>& trainers) {
  Run(db,
      "INSERT INTO plans (id, name, category, duration_days, price, stock_qty, active) VALUES "
      "(1, 'Monthly Gym', 'Membership', 30, 2500, 0, 1), (2, 'Quarterly Gym', 'Membership', 90, 6500, 0, 1), "
      "(3, 'Daily Walk-In Pass', 'Day Pass', 1, 500, 0, 1), (4, 'Whey Protein', 'Supplement', 0, 4500, 40, 1), "
      "(5, 'Energy Bar', 'Supplement', 0, 250, 3, 1), (6, 'Annual Gym', 'Membership', 365, 24000, 0, 1), "
      "(7, 'PT Pack of 5', 'PT Package', 60, 11000, 0, 1);");
  SQLite::Statement trainer = db.OpenQuery(
      "INSERT INTO trainers (full_name, phone, specialty, commission_pct, active) VALUES (:n, :p, :s, 40, 1);");
  const char* const specialties[] = {"Strength & Conditioning", "HIIT & Boxing", "Yoga & Mobility", "Weight Loss"};
  for (int t = 1; t <= kTrainers; ++t) {
    trainers.push_back("Coach " + RandomPersonName(random));
    trainer.reset();
    trainer.bind(":n", trainers.back());
    trainer.bind(":p", "0799" + std::to_string(100000 + t));
    // The remainder walks through the four specialties: trainer 1 gets the second entry and
    // trainer 4 wraps round to the first.
    trainer.bind(":s", specialties[t % 4]);
    trainer.exec();
  }
}

// The desk's own words when it turns a member away.
std::string RefusalNote(const TRosterMember& member, int days_ago, const TClubTimeline& timeline) {
  // Days left as they stood on the visit's day, not today. An expiry offset of -10 seen 3 days ago
  // gives -7, so the note says expired 7 days ago; zero or more means the time was still paid for,
  // and the refusal is put down to a freeze.
  const int days_left_then = member.expiry_offset + days_ago;
  if (days_left_then >= 0) return "Membership currently FROZEN \xE2\x80\x94 unfreeze before granting floor access";
  return "Expired " + std::to_string(-days_left_then) + " day(s) ago (" + timeline.Day(-member.expiry_offset) +
         ") \xE2\x80\x94 renewal required";
}

void SeedCheckins(TGymFitDB& db, const TClubTimeline& timeline, TClubRoster& roster, int count,
                  std::mt19937& random) {
  SQLite::Statement checkin = db.OpenQuery(
      "INSERT INTO checkins (member_id, member_no, member_name, checkin_time, method, access_result, notes) VALUES "
      "(:id, :no, :name, :time, :method, :result, :notes);");
  std::bernoulli_distribution walk_in(kWalkInShare);
  std::bernoulli_distribution by_search(0.15);
  for (int i = 0; i < count; ++i) {
    int days_ago = 0;
    // Moment also sets days_ago, and the membership below is judged as of that day.
    const std::string time = timeline.Moment(i, count, days_ago);
    // SQLite refuses new values on a statement that has been stepped until it is reset. Reset
    // keeps the old bindings, so a parameter left unbound would carry over the previous row's
    // value.
    checkin.reset();
    checkin.bind(":time", time);
    // A walk-in belongs to no member: the row carries id 0 and leaves the loop early, before any
    // visit is counted.
    if (walk_in(random)) {
      checkin.bind(":id", 0);
      checkin.bind(":no", "WALK-IN");
      checkin.bind(":name", RandomPersonName(random));
      checkin.bind(":method", "Walk-In");
      checkin.bind(":result", "Day Pass");
      checkin.bind(":notes", "Paid Day Pass");
      checkin.exec();
      continue;
    }
    const int n = roster.DrawMemberOn(days_ago, random);
    TRosterMember& member = roster.Member(n);
    // The serial doubles as the row id that SeedMembers writes, which ties the visit to its
    // member.
    checkin.bind(":id", n);
    checkin.bind(":no", SeededMemberNo(n));
    checkin.bind(":name", member.name);
    checkin.bind(":method", by_search(random) ? "Search" : "QR/NFC");
    if (roster.CoveredOn(n, days_ago)) {
      // Only granted entries count, so the member's total_checkins can be lower than the number of
      // check-in rows.
      ++member.visits;
      checkin.bind(":result", "Granted");
      checkin.bind(":notes", "Valid membership verified");
    } else {
      checkin.bind(":result", "Expired Alert");
      checkin.bind(":notes", RefusalNote(member, days_ago, timeline));
    }
    checkin.exec();
  }
}

// Statuses follow the store's own rule over the club's alert window; the store refreshes them again on
// every open, so they stay right as the days pass.
std::string StatusOf(const TRosterMember& member, int alert_days) {
  // Asked first, because a frozen member still has days left and would otherwise come out as
  // Active or Expiring. With an alert window of 7, an offset of -1 is Expired, 0 to 7 is Expiring
  // and 8 is Active.
  if (member.frozen) return "Frozen";
  if (member.expiry_offset < 0) return "Expired";
  return member.expiry_offset <= alert_days ? "Expiring" : "Active";
}

void SeedMembers(TGymFitDB& db, const TClubTimeline& timeline, const TClubRoster& roster, std::mt19937& random) {
  TGymSettings settings;
  // The alert window is read from the store, so the seeded statuses agree with the settings it
  // holds.
  db.GetSettings(settings);
  SQLite::Statement insert = db.OpenQuery(
      "INSERT INTO members (id, member_no, full_name, phone, nfc_qr_code, plan_id, plan_name, start_date, "
      "expiry_date, status, locker_no, emergency_contact, total_checkins, created_at) VALUES (:id, :no, :name, "
      ":phone, :code, :plan, :plan_name, :start, :expiry, :status, :locker, :contact, :visits, :created);");
  // Seconds from 06:00 to 21:00, so that members are signed up during the day.
  std::uniform_int_distribution<int> second_of_day(6 * 3600, 21 * 3600);
  for (int n = 1; n <= roster.Size(); ++n) {
    const TRosterMember& member = roster.Member(n);
    const TSeededPlan& plan = kSeededMembershipPlans[member.plan];
    const std::string member_no = SeededMemberNo(n);
    insert.reset();
    insert.bind(":id", n);
    insert.bind(":no", member_no);
    insert.bind(":name", member.name);
    insert.bind(":phone", SeededPhone(n));
    insert.bind(":code", "QR-" + member_no);
    insert.bind(":plan", plan.id);
    insert.bind(":plan_name", plan.name);
    insert.bind(":start", timeline.Day(member.joined_days_ago));
    // Day counts backwards, so the offset is negated: 20 days left asks for Day(-20), a date 20
    // days ahead.
    insert.bind(":expiry", timeline.Day(-member.expiry_offset));
    insert.bind(":status", StatusOf(member, settings.expiry_alert_days));
    insert.bind(":locker", member.locker_no);
    insert.bind(":contact", member.emergency_contact);
    insert.bind(":visits", member.visits);
    insert.bind(":created", timeline.At(member.joined_days_ago, second_of_day(random)));
    insert.exec();
  }
}

// DrawPayment fills this by position, so reordering the fields would shift values into the wrong
// columns. An id of 0 marks a sale that is not tied to a member row.
struct TPaymentRow {
  int member_id = 0;
  std::string member_no;
  std::string member_name;
  std::string item;
  std::string category;
  double amount = 0;
  std::string valid_until;
};

TPaymentRow DrawPayment(const TClubTimeline& timeline, const TClubRoster& roster,
                        const std::vector<std::string>& trainers, int days_ago, std::mt19937& random) {
  enum { kMembership, kSupplement, kDayPass, kPtSession };
  // The weights follow the order of the enum above, giving memberships half of the payments.
  std::discrete_distribution<int> kind({50, 25, 15, 10});
  TPaymentRow row;
  switch (kind(random)) {
    case kMembership: {
      const int n = roster.DrawMemberOn(days_ago, random);
      const TSeededPlan& plan = kSeededMembershipPlans[roster.Member(n).plan];
      row = {n, SeededMemberNo(n), roster.Member(n).name, plan.name,
             roster.Member(n).joined_days_ago == days_ago ? "Membership" : "Renewal", plan.price,
             timeline.Day(days_ago - plan.days)};
      break;
    }
    case kSupplement: {
      const TSupplement& item = kSupplements[std::uniform_int_distribution<int>(0, 1)(random)];
      const int n = roster.DrawMemberOn(days_ago, random);
      // The buyer's name comes from the roster, but the id and number stay empty, so the sale does
      // not show up as a membership payment.
      row = {0, "", roster.Member(n).name, item.name, "Supplement", item.price, ""};
      break;
    }
    case kDayPass:
      row = {0, "WALK-IN", RandomPersonName(random), "Daily Walk-In Pass", "Day Pass", kWalkInFee,
             timeline.Day(days_ago)};
      break;
    default: {
      // The upper bound is size() - 1, which would wrap round on an empty list, so SeedCatalogue
      // must have run first.
      const std::string& trainer = trainers[std::uniform_int_distribution<size_t>(0, trainers.size() - 1)(random)];
      row = {0, "", roster.Member(roster.DrawMemberOn(days_ago, random)).name, "PT Session \xE2\x80\x94 " + trainer,
             "PT Session", 1500, ""};
    }
  }
  return row;
}

void SeedPayments(TGymFitDB& db, const TClubTimeline& timeline, const TClubRoster& roster,
                  const std::vector<std::string>& trainers, int count, std::mt19937& random) {
  SQLite::Statement payment = db.OpenQuery(
      "INSERT INTO payments (receipt_no, member_id, member_no, member_name, item_name, category, amount, "
      "payment_method, reference_no, valid_until, created_at) VALUES (:receipt, :id, :no, :name, :item, :category, "
      ":amount, :method, :reference, :valid_until, :created);");
  const char* const methods[] = {"M-Pesa", "Cash", "Card", "Bank"};
  std::discrete_distribution<int> method({60, 25, 12, 3});
  for (int i = 1; i <= count; ++i) {
    int days_ago = 0;
    // Receipts count from 1 while Moment is given a position from 0, as in SeedCheckins.
    const std::string created = timeline.Moment(i - 1, count, days_ago);
    const TPaymentRow row = DrawPayment(timeline, roster, trainers, days_ago, random);
    const std::string receipt_no = ReceiptNo(i);
    const int m = method(random);
    payment.reset();
    payment.bind(":receipt", receipt_no);
    payment.bind(":id", row.member_id);
    payment.bind(":no", row.member_no);
    payment.bind(":name", row.member_name);
    payment.bind(":item", row.item);
    payment.bind(":category", row.category);
    payment.bind(":amount", row.amount);
    payment.bind(":method", methods[m]);
    // Index 0 is M-Pesa, which gets a drawn code; the others get the desk's reference built from
    // the receipt. The code is drawn only when needed, so reordering methods would also change the
    // random draws that follow.
    payment.bind(":reference", m == 0 ? RandomMpesaCode(random) : DeskReference(methods[m], receipt_no));
    payment.bind(":valid_until", row.valid_until);
    payment.bind(":created", created);
    payment.exec();
  }
}

void SeedSessions(TGymFitDB& db, const TClubTimeline& timeline, const TClubRoster& roster,
                  const std::vector<std::string>& trainers, std::mt19937& random) {
  SQLite::Statement session = db.OpenQuery(
      "INSERT INTO pt_sessions (trainer_id, trainer_name, member_name, session_date, fee, trainer_cut, status, "
      "notes) VALUES (:trainer, :trainer_name, :member, :date, 1500, 600, :status, '');");
  std::uniform_int_distribution<int> trainer(1, static_cast<int>(trainers.size()));
  // A week of bookings ahead of today, the rest held over the past year.
  std::uniform_int_distribution<int> day(-7, TClubTimeline::kHistoryDays);
  std::uniform_int_distribution<int> member(1, roster.Size());
  for (int i = 1; i <= kSessions; ++i) {
    // The id t goes with the name at t - 1, the order in which the trainers were inserted. Id and
    // name agree only if the trainers table numbers its rows from 1.
    const int t = trainer(random);
    const int days_ago = day(random);
    session.reset();
    session.bind(":trainer", t);
    session.bind(":trainer_name", trainers[t - 1]);
    session.bind(":member", roster.Member(member(random)).name);
    session.bind(":date", timeline.Day(days_ago));
    // Today and later is Scheduled, whatever the row number. Of the past sessions those with a row
    // number divisible by 10 are Cancelled: row 20 dated last week is, row 21 is Completed.
    session.bind(":status", days_ago <= 0 ? "Scheduled" : i % 10 == 0 ? "Cancelled" : "Completed");
    session.exec();
  }
}

}  // namespace

// Member 1 becomes GF-1001. Check-ins, members and payments all build the number here, so their
// rows match.
std::string SeededMemberNo(int n) { return "GF-" + std::to_string(1000 + n); }

void SeedClub(TGymFitDB& db, const TClubSize& size) {
  // The fixed seed makes repeated runs draw the same values for the same club size.
  std::mt19937 random(20250610);
  const TClubTimeline timeline;
  // The roster is drawn before anything is written, so it takes the first values from the
  // generator; a different member count therefore changes the trainers and all later rows too.
  TClubRoster roster(size.members, random);
  std::vector<std::string> trainers;
  // Without an explicit transaction SQLite commits each insert on its own, which is far slower for
  // this many rows. If a step throws before the COMMIT, closing the connection rolls back
  // everything.
  Run(db, "BEGIN;");
  SeedCatalogue(db, random, trainers);
  // Check-ins first: they count each member's visits, which the member rows carry.
  SeedCheckins(db, timeline, roster, size.checkins, random);
  SeedMembers(db, timeline, roster, random);
  SeedPayments(db, timeline, roster, trainers, size.payments, random);
  SeedSessions(db, timeline, roster, trainers, random);
  Run(db, "COMMIT;");
}
