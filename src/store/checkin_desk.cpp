// The check-in desk: the access decision for a member, its log row and visit count, and the walk-in
// day pass sold and logged in one go.
#include <cstdlib>

#include "store/gym_fit_db.h"
#include "store/row_reading.h"
#include "common/text.h"

namespace {

constexpr double kDefaultWalkInFee = 500.0;
constexpr const char* kDefaultWalkInItem = "Daily Walk-In Pass";

struct TDeskVerdict {
  bool granted;
  const char* access_result;
  const char* result_code;
  std::string note;
};

// The decision reads the stored status and days left; statuses are kept fresh by the state refreshes.
TDeskVerdict DecideAccess(const TMemberRecord& member) {
  if (member.status == "Frozen") {
    return {false, "Expired Alert", "FROZEN",
            "Membership currently FROZEN \xE2\x80\x94 unfreeze before granting floor access"};
  }
  if (member.days_left >= 0 && member.status != "Expired" && member.status != "Expiring") {
    return {true, "Granted", "GRANTED", "Valid membership verified"};
  }
  if (member.days_left >= 0 && member.status == "Expiring") {
    return {true, "Granted", "EXPIRING_SOON",
            "Expiring in " + std::to_string(member.days_left) + " day(s) (" + member.expiry_date +
                ") \xE2\x80\x94 remind member to renew"};
  }
  return {false, "Expired Alert", "EXPIRED",
          "Expired " + std::to_string(std::abs(member.days_left)) + " day(s) ago (" + member.expiry_date +
              ") \xE2\x80\x94 renewal required"};
}

}  // namespace

bool TGymFitDB::CheckInMember(const TCheckinRequest& request, TCheckinOutcome& outcome) {
  outcome = {};
  const std::string now = NowStr();
  const std::string method = AsciiLower(Trim(request.method));
  const std::string desk_note = Trim(request.notes);

  if (request.walk_in || method == "walk-in") {
    // The day pass's payment and its log row land together or not at all.
    return InOneTransaction([&] {
      std::string guest = Trim(request.guest_name);
      if (guest.empty()) guest = "Walk-In Day Pass Guest";
      double fee = kDefaultWalkInFee;
      std::string item = kDefaultWalkInItem;
      TPlanRecord day_pass;
      {
        auto first = Prepared(
            "SELECT id FROM plans WHERE category = 'Day Pass' AND active = 1 ORDER BY id ASC "
            "LIMIT 1;");
        if (first->executeStep() && GetPlan(ColumnInt(*first, "id"), day_pass)) {
          fee = day_pass.price;
          item = day_pass.name;
        }
      }
      RecordPayment({0, "WALK-IN", guest, item, "Day Pass", fee, request.payment_method, request.reference_no,
                     TodayStr(), now},
                    outcome.payment);
      const std::string note =
          desk_note.empty() ? "Paid Day Pass (" + outcome.payment.receipt_no + ")" : desk_note;
      {
        auto insert = Prepared(
            "INSERT INTO checkins (member_id, member_no, member_name, checkin_time, method, "
            "access_result, notes) VALUES (0, 'WALK-IN', :nm, :ct, 'Walk-In', 'Day Pass', :nt);");
        insert->bind(":nm", guest);
        insert->bind(":ct", now);
        insert->bind(":nt", note);
        insert->exec();
      }
      outcome.checkin = {LastInsertId(), 0, "WALK-IN", guest, now, "Walk-In", "Day Pass", note};
      outcome.granted = true;
      outcome.result_code = "DAY_PASS";
      return true;
    });
  }

  // The lookup, the log row and the visit count form one transaction: the decision is made on the row as
  // it is written, and the log row and the count land together or not at all.
  return InOneTransaction([&] {
    TMemberRecord member;
    if (request.member_id >= 1) {
      if (!GetMember(request.member_id, member)) {
        outcome.message = "Member ID not found.";
        return false;
      }
    } else if (!FindMember(request.code, member)) {
      outcome.message =
          "No member matched \"" + Trim(request.code) + "\". Check Member #, QR/NFC code, or phone.";
      return false;
    }

    const std::string stored_method = method == "search" ? "Search" : "QR/NFC";
    TDeskVerdict verdict = DecideAccess(member);
    if (!desk_note.empty()) verdict.note = desk_note;

    {
      auto insert = Prepared(
          "INSERT INTO checkins (member_id, member_no, member_name, checkin_time, method, "
          "access_result, notes) VALUES (:mi, :mn, :nm, :ct, :md, :ar, :nt);");
      insert->bind(":mi", member.id);
      insert->bind(":mn", member.member_no);
      insert->bind(":nm", member.full_name);
      insert->bind(":ct", now);
      insert->bind(":md", stored_method);
      insert->bind(":ar", verdict.access_result);
      insert->bind(":nt", verdict.note);
      insert->exec();
    }
    const int checkin_id = LastInsertId();
    if (verdict.granted) {
      auto count = Prepared("UPDATE members SET total_checkins = total_checkins + 1 WHERE id = :id;");
      count->bind(":id", member.id);
      count->exec();
    }

    // The row as it now stands: only the visit count can have changed, and only by this check-in.
    outcome.member = member;
    if (verdict.granted) ++outcome.member.total_checkins;
    outcome.checkin = {checkin_id,  member.id,           member.member_no, member.full_name, now,
                       stored_method, verdict.access_result, verdict.note};
    outcome.granted = verdict.granted;
    outcome.result_code = verdict.result_code;
    return true;
  });
}
