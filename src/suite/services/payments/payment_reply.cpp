/*
 * Builds the answers of the payment routes in two ways. Fixed shapes go through a JSON object and
 * its dump, while TPaymentReplyText appends members to a growing text, with Text, Flag and Money
 * each turning their value into JSON before Member adds it.
 */
#include "suite/services/payments/payment_reply.h"

#include "suite/services/payments/payment_amount.h"

namespace {

// With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
// would throw out of the route.
std::string JsonLine(const TJson& value) { return value.dump(-1, ' ', false, TJson::error_handler_t::replace); }

}  // namespace

TPaymentReply PaymentJsonReply(int status, const TJson& body) { return {status, JsonLine(body)}; }

TPaymentReply PaymentError(int status, std::string_view message) {
  TJson body = TJson::object();
  body["ok"] = false;
  body["error"] = message;
  return PaymentJsonReply(status, body);
}

TPaymentReply PaymentCheckError(int status, std::string_view message) {
  TJson body = TJson::object();
  body["ok"] = false;
  body["paid"] = false;
  body["error"] = message;
  return PaymentJsonReply(status, body);
}

TPaymentReply PaymentPending() { return {200, R"({"ok":true,"paid":false,"status":"pending"})"}; }

// The text starts as "{", so a size above 1 means a member is already there and a comma is due.
// json_value goes in unescaped and must already be valid JSON.
TPaymentReplyText& TPaymentReplyText::Member(std::string_view key, const std::string& json_value) {
  if (text_.size() > 1) text_ += ',';
  text_ += JsonLine(TJson(key));
  text_ += ':';
  text_ += json_value;
  return *this;
}

TPaymentReplyText& TPaymentReplyText::Text(std::string_view key, std::string_view value) {
  return Member(key, JsonLine(TJson(value)));
}

TPaymentReplyText& TPaymentReplyText::Flag(std::string_view key, bool value) {
  return Member(key, value ? "true" : "false");
}

TPaymentReplyText& TPaymentReplyText::Money(std::string_view key, std::int64_t hundredths) {
  return Member(key, DecimalFromHundredths(hundredths));
}
