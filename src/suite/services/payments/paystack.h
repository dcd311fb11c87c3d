// M-Pesa payments through the club's own Paystack account: a direct charge that prompts the customer's phone,
// the hosted checkout page when that cannot be used, and the check the interface polls until the payment is
// reported. Nothing is stored here; the interface records the payment once it sees "paid": true.
#pragma once

#include <string_view>

#include "suite/services/json_data_file.h"
#include "suite/services/payments/payment_reply.h"

class TZevaroManager;

// Used when the desk enters no e-mail address; Paystack requires one on every transaction.
inline constexpr const char* kPlaceholderCustomerEmail = "customer@zevarofit.local";

// Body: "amount" (number), "phone", "email", "description" (texts), "hostedOnly" (flag).
TPaymentReply ChargePaystackCustomer(TZevaroManager& manager, const TJson& body);
// The reference as the interface got it from the charge.
TPaymentReply VerifyPaystackCustomer(TZevaroManager& manager, std::string_view reference);
