/*
 * Gives the club routes their common way to read a body or query value and to write a JSON answer
 * into call.response.
 */
#include "api/route_support.h"

#include "api/http_replies.h"
#include "api/json_body.h"
#include "api/json_text.h"
#include "common/text.h"

// On an empty result the 400 is already written, so the caller must return without sending another
// reply.
std::optional<nlohmann::ordered_json> ReadBodyOrRefuse(TClubCall& call) {
  auto body = ParseJsonObject(call.body);
  if (!body) SendJsonError(kBadBodyMessage, 400, call.response);
  return body;
}

void SendRefusal(TClubCall& call, const std::string& message, int status) {
  SendJsonError(message, status, call.response);
}

nlohmann::ordered_json OkReply() { return nlohmann::ordered_json{{"ok", true}}; }

void SendReply(TClubCall& call, const nlohmann::ordered_json& reply) { SendJson(DumpJson(reply), 200, call.response); }

void AddPaymentKeys(nlohmann::ordered_json& reply, const TPaymentRecord& payment) {
  // A record still without a positive id means no payment was written.
  if (payment.id <= 0) return;
  reply["payment_id"] = payment.id;
  reply["receipt_no"] = payment.receipt_no;
}

std::string QueryParam(const TClubCall& call, const char* name) { return call.request.get_param_value(name); }

int QueryInt(const TClubCall& call, const char* name, int fallback, int lowest, int highest) {
  const std::string text = Trim(QueryParam(call, name));
  // The fallback is returned without the range check.
  if (text.empty()) return fallback;
  const std::optional<int> value = ParseDecimalInt(text);
  // Both bounds are included: with 1 to 100, "100" passes and "101" throws.
  if (!value || *value < lowest || *value > highest) throw TBadFieldValue(name);
  return *value;
}
