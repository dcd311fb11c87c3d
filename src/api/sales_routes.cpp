// Trainers, PT-session bookings and supplement sales.
#include "api/club_routes.h"
#include "api/json_body.h"
#include "api/record_json.h"
#include "store/gym_fit_db.h"

// Saves one trainer from the form. A field missing from the body reaches the store as the default
// given here, not as the trainer's stored value: a body without commission_pct passes 40, so an
// edit has to send the whole record.
void TrainerRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TTrainerRecord trainer;
  trainer.id = JsonInt(*body, "id", 0);
  trainer.full_name = JsonStr(*body, "full_name", "");
  trainer.phone = JsonStr(*body, "phone", "");
  trainer.specialty = JsonStr(*body, "specialty", "Strength & Conditioning");
  trainer.commission_pct = JsonFloat(*body, "commission_pct", 40);
  trainer.active = JsonBool(*body, "active", true);

  int trainer_id = 0;
  std::string error;
  if (!call.db.SaveTrainer(trainer, trainer_id, error)) return SendRefusal(call, error);
  auto reply = OkReply();
  reply["trainer_id"] = trainer_id;
  SendReply(call, reply);
}

// Saves a PT session and, when the store reports one, answers with its payment. The store fills
// session and payment; the reply is built from those and not from the request.
void PTSessionRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TPTSessionRequest request;
  request.session_id = JsonInt(*body, "id", 0);
  request.trainer_id = JsonInt(*body, "trainer_id", 0);
  request.member_name = JsonStr(*body, "member_name", "");
  request.session_date = JsonStr(*body, "session_date", "");
  request.fee = JsonMoney(*body, "fee", 0);
  request.status = JsonStr(*body, "status", "Scheduled");
  request.payment_method = JsonStr(*body, "payment_method", "M-Pesa");
  request.reference_no = JsonStr(*body, "reference_no", "");
  request.notes = JsonStr(*body, "notes", "");

  TPTSessionRecord session;
  TPaymentRecord payment;
  std::string error;
  if (!call.db.SavePTSession(request, session, payment, error)) return SendRefusal(call, error);
  auto reply = OkReply();
  reply["session"] = PTSessionJson(session);
  reply["trainer_cut"] = session.trainer_cut;
  // Adds nothing when payment.id is not positive, so the client must treat both payment keys as
  // optional.
  AddPaymentKeys(reply, payment);
  SendReply(call, reply);
}

// Sells a supplement. The request carries no price; the total in the reply is the amount of the
// payment the store returns.
void SupplementSaleRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TSaleRequest request;
  request.plan_id = JsonInt(*body, "plan_id", 0);
  // A body without "qty" sells one.
  request.quantity = JsonInt(*body, "qty", 1);
  request.customer_name = JsonStr(*body, "member_name", "Walk-In Customer");
  request.payment_method = JsonStr(*body, "payment_method", "Cash");
  request.reference_no = JsonStr(*body, "reference_no", "");

  TPaymentRecord payment;
  int remaining_stock = 0;
  std::string error;
  if (!call.db.RecordSupplementSale(request, payment, remaining_stock, error)) return SendRefusal(call, error);
  auto reply = OkReply();
  // Set directly and not through AddPaymentKeys: a successful sale's reply has both payment keys
  // in every case.
  reply["payment_id"] = payment.id;
  reply["receipt_no"] = payment.receipt_no;
  reply["total"] = payment.amount;
  reply["remaining_stock"] = remaining_stock;
  SendReply(call, reply);
}
