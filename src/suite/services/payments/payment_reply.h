// What a payment route answers: its HTTP status and the JSON text of its body. The replies that carry money
// are written member by member so that an amount keeps its two decimals ("amount":1500.50), which a JSON
// library would shorten.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"

struct TPaymentReply {
  int status = 200;
  std::string body;
};

TPaymentReply PaymentJsonReply(int status, const TJson& body);
// {"ok":false,"error":message}
TPaymentReply PaymentError(int status, std::string_view message);
// {"ok":false,"paid":false,"error":message}
TPaymentReply PaymentCheckError(int status, std::string_view message);
// {"ok":true,"paid":false,"status":"pending"}: trouble on the provider's side, so the interface polls on.
TPaymentReply PaymentPending();

// A one-line JSON object built in the order its members are added; texts are escaped by the JSON library.
class TPaymentReplyText {
 public:
  TPaymentReplyText& Text(std::string_view key, std::string_view value);
  TPaymentReplyText& Flag(std::string_view key, bool value);
  TPaymentReplyText& Money(std::string_view key, std::int64_t hundredths);
  std::string Done() const { return text_ + "}"; }

 private:
  TPaymentReplyText& Member(std::string_view key, const std::string& json_value);
  std::string text_ = "{";
};
