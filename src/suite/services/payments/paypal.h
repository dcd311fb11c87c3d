// PayPal checkout in US dollars through the club's own PayPal app: the order the customer approves in the
// browser, and the check the interface polls, which captures an approved order. Nothing is stored here; the
// interface records the payment once it sees "paid": true.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"
#include "suite/services/payments/payment_reply.h"

class TZevaroManager;

// Opens an approval link in the desk's browser; true when the browser was asked to.
using TLinkOpener = std::function<bool(const std::string&)>;

// Body: "amountUsd" (number), "description" (text), "openBrowser" (flag).
TPaymentReply CreatePayPalOrder(TZevaroManager& manager, const TJson& body, const TLinkOpener& open_link);
// The order id as the interface got it from the create call.
TPaymentReply VerifyPayPalOrder(TZevaroManager& manager, std::string_view order_id);
