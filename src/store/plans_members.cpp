// The catalogue of plans and sale items, member lookup, member numbering, registration and the desk's
// member actions (renew, freeze, unfreeze).
#include "store/change_notes.h"
#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "store/member_lookup_sql.h"
#include "store/payment_audit_note.h"
#include "store/row_reading.h"
#include "common/money_limits.h"
#include "common/text.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Highest serial assumed before any member exists. With an empty table, or when the largest clean
// serial is 1000 or lower, the next number handed out is GF-1001.
constexpr int kFirstMemberSerialFloor = 1000;
constexpr int kDefaultPlanDays = 30;
constexpr std::string_view kMemberNoPrefix = "GF-";

// A plan stored with no duration still has to give a usable expiry, so anything below 1 counts as
// 30 days. Registration and renewal both go through here, which means an expiry always lies at
// least one day after the date it is counted from.
int PlanLengthDays(const TPlanRecord& plan) {
  return plan.duration_days < 1 ? kDefaultPlanDays : plan.duration_days;
}

}  // namespace

// Clears the output first, so after a failed lookup plan.id is 0; RegisterMember relies on that to
// see that no plan was found. The active flag is not looked at: a retired plan is still found by
// its id.
bool TGymFitDB::GetPlan(int id, TPlanRecord& plan) {
  plan = {};
  if (id < 1) return false;
  auto row = Prepared("SELECT * FROM plans WHERE id = :id;");
  row->bind(":id", id);
  if (!row->executeStep()) return false;
  ReadPlanRow(*row, plan);
  return true;
}

// An id below 1 inserts a new plan, any other id updates that row. Name and price are refused with
// a message before the transaction starts, while a negative duration or stock is quietly stored as
// 0.
bool TGymFitDB::SavePlan(const TPlanRecord& plan, int& plan_id, std::string& error) {
  plan_id = 0;
  error.clear();
  const std::string name = Trim(plan.name);
  if (name.empty()) {
    error = "Plan or supplement name is required.";
    return false;
  }
  if (plan.price < 0) {
    error = "Price cannot be negative.";
    return false;
  }
  if (!(plan.price <= kMoneyCeiling)) {  // also refuses a price that is not a number at all
    error = "Price is too large.";
    return false;
  }
  // Holds the values exactly as they will be stored. The write and the change notes both use this
  // record, so differences that trimming, rounding or clamping removes do not show up as edits: a
  // stock of -3 over a stored 0 is no change.
  TPlanRecord saved{plan.id, name, NormalizeCategory(plan.category), plan.duration_days < 0 ? 0 : plan.duration_days,
                    RoundMoney(plan.price), plan.stock_qty < 0 ? 0 : plan.stock_qty, plan.active};
  const bool inserting = plan.id < 1;
  return InOneTransaction([&] {
    // Must be read before the UPDATE runs, otherwise the notes would compare the new row with
    // itself. For an insert it stays zeroed.
    TPlanRecord before;
    const bool existed = !inserting && GetPlan(plan.id, before);
    auto write = Prepared(inserting ? "INSERT INTO plans (name, category, duration_days, price, stock_qty, active) "
                                      "VALUES (:nm, :ct, :dy, :pr, :st, :ac);"
                                    : "UPDATE plans SET name = :nm, category = :ct, duration_days = :dy, "
                                      "price = :pr, stock_qty = :st, active = :ac WHERE id = :id;");
    write->bind(":nm", saved.name);
    write->bind(":ct", saved.category);
    write->bind(":dy", saved.duration_days);
    write->bind(":pr", saved.price);
    write->bind(":st", saved.stock_qty);
    write->bind(":ac", saved.active ? 1 : 0);
    // Only the UPDATE text contains :id; the INSERT has no such parameter.
    if (!inserting) write->bind(":id", plan.id);
    write->exec();
    plan_id = inserting ? LastInsertId() : plan.id;

    // An id that matches no plan changes nothing, and an unchanged plan has nothing to tell.
    TChangeNotes changes(inserting ? TChangeNotes::TKind::NewRecord : TChangeNotes::TKind::Edit);
    changes.Text("name", before.name, saved.name);
    changes.Text("category", before.category, saved.category);
    changes.Number("duration_days", before.duration_days, saved.duration_days);
    changes.Number("price", before.price, saved.price);
    changes.Number("stock_qty", before.stock_qty, saved.stock_qty);
    changes.Flag("active", before.active, saved.active);
    if ((inserting || existed) && !changes.Empty()) {
      RecordAudit(NAuditAction::kPlanSave, "Plan " + std::to_string(plan_id) + " (" + saved.name + ")",
                  (inserting ? "New plan: " : "") + changes.Joined());
    }
    return true;
  });
}

bool TGymFitDB::GetMember(int id, TMemberRecord& member) {
  member = {};
  if (id < 1) return false;
  auto row = Prepared("SELECT * FROM members WHERE id = :id;");
  row->bind(":id", id);
  if (!row->executeStep()) return false;
  ReadMemberRow(*row, member);
  return true;
}

// Tries the exact lookup first and falls back to the partial one only when that finds nothing, so
// a full match always wins over a fragment. A blank code finds nobody and runs no query.
bool TGymFitDB::FindMember(const std::string& code, TMemberRecord& member) {
  member = {};
  const std::string typed = Trim(code);
  if (typed.empty()) return false;
  {
    auto exact = Prepared(kExactMemberLookup);
    exact->bind(":uq", AsciiUpper(typed));
    exact->bind(":cq", typed);
    if (exact->executeStep()) {
      ReadMemberRow(*exact, member);
      return true;
    }
  }
  auto partial = Prepared(kPartialMemberLookup);
  partial->bind(":lq", PartialLookupPattern(typed));
  if (!partial->executeStep()) return false;
  ReadMemberRow(*partial, member);
  return true;
}

std::string TGymFitDB::NextMemberNo() {
  // Walks the serial index from the top. The index orders by SQLite's lenient number reading; the first
  // row whose serial is a clean decimal number is the largest such serial, and rows that are not clean
  // numbers count as 0 and are passed over.
  int highest = kFirstMemberSerialFloor;
  auto serials = Prepared(
      "SELECT member_no FROM members WHERE UPPER(substr(member_no, 1, 3)) = 'GF-' "
      "ORDER BY CAST(substr(member_no, 4) AS INTEGER) DESC;");
  while (serials->executeStep()) {
    const std::string member_no = ColumnText(*serials, "member_no");
    // The WHERE clause lets through only numbers of at least three characters, so cutting off the
    // prefix stays within the string. "GF-1042" leaves "1042", and the result becomes GF-1043.
    if (const auto serial = ParseDecimalInt(std::string_view(member_no).substr(kMemberNoPrefix.size()))) {
      if (*serial > highest) highest = *serial;
      break;
    }
  }
  // Widened before adding, because adding 1 to the largest int would overflow.
  return std::string(kMemberNoPrefix) + std::to_string(static_cast<long long>(highest) + 1);
}

bool TGymFitDB::RegisterMember(const TRegistrationRequest& request, TMemberRecord& member, TPaymentRecord& payment,
                               std::string& error) {
  member = {};
  payment = {};
  error.clear();
  const std::string full_name = Trim(request.full_name);
  if (full_name.empty()) {
    error = "Member full name is required.";
    return false;
  }
  // The member number and the receipt number are read and used inside one transaction, and the member
  // and the payment for the first period land together or not at all.
  return InOneTransaction([&] {
    TPlanRecord plan;
    // A plan id that matches nothing does not fail the registration: the active membership plan
    // with the lowest id is taken instead. Only when there is none either does plan.id stay 0 and
    // the call get refused.
    if (!GetPlan(request.plan_id, plan)) {
      auto first = Prepared(
          "SELECT id FROM plans WHERE category = 'Membership' AND active = 1 ORDER BY id ASC "
          "LIMIT 1;");
      if (first->executeStep()) GetPlan(ColumnInt(*first, "id"), plan);
    }
    if (plan.id < 1) {
      error = "Selected membership plan was not found.";
      return false;
    }

    sys_days start;
    ParseIsoDate(request.start_date, start);  // falls back to today
    // The expiry counts from the start date but the status from today, so a backdated registration
    // can be expired at once. With a 30-day plan, a start 10 days ago leaves 20 days, and a start
    // 40 days ago gives -10 and "Expired".
    const sys_days expiry = start + days{PlanLengthDays(plan)};
    TGymSettings settings;
    GetSettings(settings);
    const int days_left = static_cast<int>((expiry - TClubClock::Today()).count());
    const std::string status = days_left < 0 ? "Expired" : StatusForDaysLeft(days_left, settings);

    const std::string member_no = NextMemberNo();
    // Taken once, so that the member row and the first payment carry the same time.
    const std::string created_at = NowStr();
    {
      auto insert = Prepared(
          "INSERT INTO members (member_no, full_name, phone, nfc_qr_code, plan_id, plan_name, "
          "start_date, expiry_date, status, locker_no, emergency_contact, total_checkins, "
          "created_at) VALUES (:mn, :fn, :ph, :qr, :pi, :pn, :sd, :ed, :st, :lk, :em, 0, :ca);");
      insert->bind(":mn", member_no);
      insert->bind(":fn", full_name);
      insert->bind(":ph", Trim(request.phone));
      insert->bind(":qr", "QR-" + member_no);
      insert->bind(":pi", plan.id);
      insert->bind(":pn", plan.name);
      insert->bind(":sd", DateStr(start));
      insert->bind(":ed", DateStr(expiry));
      insert->bind(":st", status);
      insert->bind(":lk", Trim(request.locker_no));
      insert->bind(":em", Trim(request.emergency_contact));
      insert->bind(":ca", created_at);
      insert->exec();
    }
    // Has to be read before RecordPayment, which inserts rows of its own and would move the last
    // insert id on.
    const int member_id = LastInsertId();
    RecordPayment({member_id, member_no, full_name, plan.name, "Membership", plan.price, request.payment_method,
                   request.reference_no, DateStr(expiry), created_at},
                  payment);
    // Comes after RecordPayment because the note is built from the payment record that call fills
    // in.
    RecordAudit(NAuditAction::kRegistration, MemberAuditSubject(member_no, full_name),
                plan.name + " until " + DateStr(expiry) + "; " + PaymentAuditNote(payment, settings));
    return GetMember(member_id, member);
  });
}

// An id of at least 1 decides the member; the typed code is used only without one, and may then
// settle for a partial match. Freeze and unfreeze change the status alone and leave the payment
// empty, while every other action word goes to RenewMember.
bool TGymFitDB::MemberAction(const TMemberActionRequest& request, TMemberRecord& member, TPaymentRecord& payment,
                             std::string& error) {
  member = {};
  payment = {};
  error.clear();
  // The member is read where it is written: a renewal extends the expiry as it stands, and the new expiry
  // and its payment land together or not at all.
  return InOneTransaction([&] {
    TMemberRecord found;
    const bool exists = request.member_id >= 1 ? GetMember(request.member_id, found)
                                               : FindMember(request.member_code, found);
    if (!exists) {
      error = "Member not found.";
      return false;
    }
    TGymSettings settings;
    GetSettings(settings);
    std::string action = AsciiLower(Trim(request.action));
    if (action.empty()) action = "renew";

    const std::string subject = MemberAuditSubject(found.member_no, found.full_name);
    if (action == "freeze") {
      if (!settings.freeze_allowed) {
        error = "Membership freezing is disabled in Club Settings.";
        return false;
      }
      auto update = Prepared("UPDATE members SET status = 'Frozen' WHERE id = :id;");
      update->bind(":id", found.id);
      update->exec();
      RecordAudit(NAuditAction::kFreeze, subject, "status: " + found.status + " -> Frozen");
    } else if (action == "unfreeze") {
      // The status is worked out afresh from the stored expiry, which freezing left untouched, so
      // frozen days are not added back. A member frozen with 5 days left and unfrozen 8 days later
      // stands at -3 and becomes "Expired".
      const int days_left = DaysUntil(found.expiry_date);
      const std::string status = days_left < 0 ? "Expired" : StatusForDaysLeft(days_left, settings);
      auto update = Prepared("UPDATE members SET status = :st WHERE id = :id;");
      update->bind(":st", status);
      update->bind(":id", found.id);
      update->exec();
      RecordAudit(NAuditAction::kUnfreeze, subject, "status: " + found.status + " -> " + status);
    } else if (!RenewMember(found, request.plan_id, settings, request.payment_method, request.reference_no, payment,
                            error)) {
      return false;
    }
    // Read again because found still holds the values from before the update.
    return GetMember(found.id, member);
  });
}

// Runs inside MemberAction's transaction and writes its own audit entry. A plan_id below 1 renews
// the member's current plan; another one also switches the member to that plan.
bool TGymFitDB::RenewMember(const TMemberRecord& found, int plan_id, const TGymSettings& settings,
                            const std::string& payment_method, const std::string& reference_no,
                            TPaymentRecord& payment, std::string& error) {
  TPlanRecord plan;
  if (!GetPlan(plan_id >= 1 ? plan_id : found.plan_id, plan)) {
    error = "Renewal plan not found.";
    return false;
  }
  // Renewing early extends from the old expiry; renewing late starts from today.
  const sys_days today = TClubClock::Today();
  sys_days base;
  // An expiry that cannot be read is treated like a lapsed one. With a 30-day plan, 10 days still
  // to run give 40 days from today, while an expiry 5 days ago gives 30.
  if (!ParseIsoDate(found.expiry_date, base) || base < today) base = today;
  const sys_days expiry = base + days{PlanLengthDays(plan)};
  const int days_left = static_cast<int>((expiry - today).count());
  {
    auto update = Prepared(
        "UPDATE members SET plan_id = :pi, plan_name = :pn, expiry_date = :ed, status = :st "
        "WHERE id = :id;");
    update->bind(":pi", plan.id);
    update->bind(":pn", plan.name);
    update->bind(":ed", DateStr(expiry));
    // No "Expired" case is needed here, since base is never before today and the plan adds at
    // least one day. The stored status is overwritten whatever it was, so renewing a frozen member
    // also ends the freeze.
    update->bind(":st", StatusForDaysLeft(days_left, settings));
    update->bind(":id", found.id);
    update->exec();
  }
  RecordPayment({found.id, found.member_no, found.full_name, plan.name, "Renewal", plan.price, payment_method,
                 reference_no, DateStr(expiry), NowStr()},
                payment);
  // found is not changed by the update, so its expiry_date is still the old one for the note.
  RecordAudit(NAuditAction::kRenewal, MemberAuditSubject(found.member_no, found.full_name),
              plan.name + ", expiry: " + found.expiry_date + " -> " + DateStr(expiry) + "; " +
                  PaymentAuditNote(payment, settings));
  return true;
}
