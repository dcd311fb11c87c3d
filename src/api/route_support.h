// What every club route shares: the call it answers, the bad-body and refusal replies, the success
// object that starts with "ok", and the query-string reader of the GET routes.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "http/http_message.h"
#include "store/audit_trail.h"
#include "store/records.h"

class TGymFitDB;

struct TClubCall {
  TGymFitDB& db;
  const THttpRequest& request;
  const std::string& body;  // the request's body as read by the frame
  THttpResponse& response;
  // The signed-in member of staff the request is made by; "Front desk" while staff access is off or no one
  // is signed in. The club route runs with it as the store's acting staff.
  std::string acting_staff;
};

// The answer to a body that cannot be read, or that holds a value the club's records cannot take.
inline constexpr const char* kBadBodyMessage = "Please check the entered details and try again.";

// The body as a JSON object; when it is not one, answers 400 with the bad-body message and returns nothing.
std::optional<nlohmann::ordered_json> ReadBodyOrRefuse(TClubCall& call);
// 400 (or the given status) with the operation's own message in the error envelope.
void SendRefusal(TClubCall& call, const std::string& message, int status = 400);
// {"ok":true}, to which a route appends its keys.
nlohmann::ordered_json OkReply();
void SendReply(TClubCall& call, const nlohmann::ordered_json& reply);
// "payment_id" and "receipt_no", only when the operation wrote a payment.
void AddPaymentKeys(nlohmann::ordered_json& reply, const TPaymentRecord& payment);
// The URL-decoded value of a query parameter; empty when it is missing.
std::string QueryParam(const TClubCall& call, const char* name);
// A whole-number query parameter, trimmed: the fallback when it is missing or blank. Anything else that is
// not a decimal integer from lowest to highest throws TBadFieldValue, which the club routes answer as a
// bad request (400) before anything is read or written.
int QueryInt(const TClubCall& call, const char* name, int fallback, int lowest, int highest);
