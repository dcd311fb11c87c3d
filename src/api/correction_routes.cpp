// Voids and refunds of payments, and cancelling a PT session with or without a refund.
#include "api/club_routes.h"
#include "api/correction_reply.h"
#include "api/json_body.h"
#include "api/record_json.h"
#include "store/gym_fit_db.h"
#include "common/text.h"

void PaymentCorrectionRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  TCorrectionRequest request;
  const int payment_id = JsonInt(*body, "payment_id", 0);
  // A payment_id of 1 or more wins and becomes the key as text; otherwise the trimmed receipt
  // number does, so an id of 0 with " R-7 " looks for "R-7".
  request.payment_key = payment_id >= 1 ? std::to_string(payment_id) : Trim(JsonStr(*body, "receipt_no", ""));
  request.kind = AsciiLower(Trim(JsonStr(*body, "kind", "")));
  request.reason = JsonStr(*body, "reason", "");
  if (request.kind != "void" && request.kind != "refund") return SendRefusal(call, kBadBodyMessage);
  // A missing or null amount leaves request.amount as constructed, which is different from sending
  // 0, refused below. An amount sent with a void is ignored.
  if (request.kind == "refund" && body->contains("amount") && !body->at("amount").is_null()) {
    const double amount = JsonMoney(*body, "amount", 0);
    // Written as a negation so that a NaN, which compares false with everything, is refused as
    // well.
    if (!(amount > 0)) return SendRefusal(call, kBadBodyMessage);
    request.amount = amount;
  }

  TCorrectionOutcome outcome;
  std::string error;
  if (!call.db.CorrectPayment(request, outcome, error)) return SendRefusal(call, error);
  SendReply(call, CorrectionReply(call.db, outcome));
}

void PTSessionCancelRoute(TClubCall& call) {
  const auto body = ReadBodyOrRefuse(call);
  if (!body) return;
  const int session_id = JsonInt(*body, "session_id", 0);
  const bool refund = JsonBool(*body, "refund", false);
  const std::string reason = JsonStr(*body, "reason", "");

  TPTSessionRecord session;
  std::optional<TCorrectionOutcome> refunded;
  std::string error;
  if (!call.db.CancelPTSession(session_id, refund, reason, session, refunded, error)) {
    return SendRefusal(call, error);
  }
  auto reply = OkReply();
  reply["session"] = PTSessionJson(session);
  // The key is present either way: null when the store handed back no correction. Both arms need
  // one type, hence the explicit JSON null.
  reply["refund"] = refunded ? CorrectionReply(call.db, *refunded) : nlohmann::ordered_json(nullptr);
  SendReply(call, reply);
}
