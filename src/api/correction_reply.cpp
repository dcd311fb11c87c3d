/*
 * Builds the JSON for one correction: the new payment's figures at the top, the payment it
 * corrects nested under "original".
 */
#include "api/correction_reply.h"

#include "api/record_json.h"
#include "api/route_support.h"
#include "store/gym_fit_db.h"

nlohmann::ordered_json CorrectionReply(TGymFitDB& db, const TCorrectionOutcome& outcome) {
  TMemberRecord member;
  // Read only for the phone that PaymentJson takes beside the payment.
  db.GetMember(outcome.original.member_id, member);
  auto reply = OkReply();
  reply["kind"] = outcome.kind;
  reply["payment_id"] = outcome.correction.id;
  reply["receipt_no"] = outcome.correction.receipt_no;
  reply["amount"] = TGymFitDB::RoundMoney(outcome.correction.amount);
  reply["original"] = PaymentJson(outcome.original, member.phone);
  return reply;
}
