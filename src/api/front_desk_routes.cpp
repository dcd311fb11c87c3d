// The front desk: the state document, check-in, registration, renewal and freezing, and the plan catalogue.
#include "api/club_routes.h"
#include "api/conditional_reply.h"
#include "api/http_replies.h"
#include "api/json_body.h"
#include "api/record_json.h"
#include "api/state_document.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

namespace {

// The banner the desk shows for an access decision. The dashes are U+2014.
std::string BannerMessage(const std::string& result_code, int days_left) {
  if (result_code == "DAY_PASS") return "WALK-IN DAY PASS GRANTED";
  if (result_code == "FROZEN") return "MEMBERSHIP FROZEN \xE2\x80\x94 UNFREEZE REQUIRED";
  if (result_code == "EXPIRED") return "MEMBERSHIP EXPIRED \xE2\x80\x94 RENEWAL REQUIRED";
  // The only banner that uses days_left: 3 gives "EXPIRES IN 3 DAY(S)".
  if (result_code == "EXPIRING_SOON") {
    return "ACCESS GRANTED \xE2\x80\x94 EXPIRES IN " + std::to_string(days_left) + " DAY(S)";
  }
  // A code without a line above ends up here, so a new code that refuses entry needs its own line.
  return "ACCESS GRANTED";
}

// The scanned or typed code: the first of the three fields that is not blank.
std::string MemberCode(const nlohmann::ordered_json& body) {
  // A blank field does not end the search: a query of " " with a member_no of "A7" gives "A7".
  // When all three are blank the result is empty, and CheckinRoute still passes it on with the
  // member_id.
  for (const char* key : {"query", "member_no", "nfc_qr_code"}) {
    std::string code = Trim(JsonStr(body, key, ""));
    if (!code.empty()) return code;
  }
  return {};
}

}  // namespace

void StateRoute(TClubCall& call) {
  // The match is exact, so a missing parameter or any other spelling gets the full document.
  const TStateForm form = QueryParam(call, "members") == "none" ? TStateForm::WithoutMembers : TStateForm::Full;
  // The tag is computed from the finished text, so the document is built even when the answer
  // turns out to be 304; what is saved is the transfer.
  SendRevalidatedJson(BuildStateJson(call.db, form), call.request, call.response);
}

void CheckinRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TCheckinRequest request;
  request.code = MemberCode(*body);
  request.member_id = JsonInt(*body, "member_id", 0);
  request.method = JsonStr(*body, "method", "QR/NFC");
  request.walk_in = JsonBool(*body, "walk_in", false);
  request.guest_name = JsonStr(*body, "guest_name", "");
  request.payment_method = JsonStr(*body, "payment_method", "Cash");
  request.reference_no = JsonStr(*body, "reference_no", "");
  request.notes = JsonStr(*body, "notes", "");

  TCheckinOutcome outcome;
  // False means no check-in came about, and this route alone here answers that with 404 instead of
  // the default status of SendRefusal.
  if (!call.db.CheckInMember(request, outcome)) return SendRefusal(call, outcome.message, 404);

  auto reply = OkReply();
  // The ok of the reply says only that the check-in was processed; whether the door opens is told
  // by granted, with the reason in banner_status.
  reply["granted"] = outcome.granted;
  reply["access_result"] = outcome.checkin.access_result;
  reply["banner_status"] = outcome.result_code;
  reply["message"] = BannerMessage(outcome.result_code, outcome.member.days_left);
  reply["checkin"] = CheckinJson(outcome.checkin);
  // A walk-in guest is nobody's member record.
  if (outcome.member.id > 0) reply["member"] = MemberJson(outcome.member);
  AddPaymentKeys(reply, outcome.payment);
  SendReply(call, reply);
}

void MemberRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TRegistrationRequest request;
  request.full_name = JsonStr(*body, "full_name", "");
  request.phone = JsonStr(*body, "phone", "");
  request.plan_id = JsonInt(*body, "plan_id", 0);
  request.locker_no = JsonStr(*body, "locker_no", "");
  request.emergency_contact = JsonStr(*body, "emergency_contact", "");
  request.start_date = JsonStr(*body, "start_date", "");
  // Registration and renewal assume M-Pesa when no method is sent, while a check-in assumes Cash.
  request.payment_method = JsonStr(*body, "payment_method", "M-Pesa");
  request.reference_no = JsonStr(*body, "reference_no", "");

  TMemberRecord member;
  TPaymentRecord payment;
  std::string error;
  if (!call.db.RegisterMember(request, member, payment, error)) return SendRefusal(call, error);

  auto reply = OkReply();
  reply["member"] = MemberJson(member);
  // A registration always sells its first period, so both keys are always present.
  reply["payment_id"] = payment.id;
  reply["receipt_no"] = payment.receipt_no;
  SendReply(call, reply);
}

void RenewRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TMemberActionRequest request;
  request.action = AsciiLower(Trim(JsonStr(*body, "action", "renew")));
  // The default above covers a missing action; this covers one sent blank, which trimming leaves
  // empty. " Freeze " becomes "freeze", and a word unknown here goes to the store as it is.
  if (request.action.empty()) request.action = "renew";
  request.member_id = JsonInt(*body, "member_id", 0);
  request.member_code = JsonStr(*body, "member_no", "");
  request.plan_id = JsonInt(*body, "plan_id", 0);
  request.payment_method = JsonStr(*body, "payment_method", "M-Pesa");
  request.reference_no = JsonStr(*body, "reference_no", "");

  TMemberRecord member;
  TPaymentRecord payment;
  std::string error;
  if (!call.db.MemberAction(request, member, payment, error)) return SendRefusal(call, error);

  auto reply = OkReply();
  // Echoes the action as normalised, so a client that sent none reads "renew".
  reply["action"] = request.action;
  reply["member"] = MemberJson(member);
  // Unlike a registration, an action such as freezing may bring no payment, so the keys are not
  // set outright here.
  AddPaymentKeys(reply, payment);
  SendReply(call, reply);
}

void PlanRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TPlanRecord plan;
  // Omitted fields take these defaults rather than the values of the stored plan. A body with only
  // id 4 and price 20 reaches SavePlan with an empty name, 30 days, stock 0 and active true, so an
  // edit has to send the whole plan.
  plan.id = JsonInt(*body, "id", 0);
  plan.name = JsonStr(*body, "name", "");
  plan.category = JsonStr(*body, "category", "Membership");
  plan.duration_days = JsonInt(*body, "duration_days", 30);
  plan.price = JsonMoney(*body, "price", 0);
  plan.stock_qty = JsonInt(*body, "stock_qty", 0);
  plan.active = JsonBool(*body, "active", true);

  int plan_id = 0;
  std::string error;
  if (!call.db.SavePlan(plan, plan_id, error)) return SendRefusal(call, error);
  auto reply = OkReply();
  // Taken from what SavePlan hands back, not from the body, whose id is 0 when none was sent.
  reply["plan_id"] = plan_id;
  SendReply(call, reply);
}
