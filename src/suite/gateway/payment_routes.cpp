/*
 * Runs each payment call inside one shared wrapper that copies the service's status and body into
 * the reply and turns a thrown std::exception into a 500. Starting a payment reads its details
 * from the JSON body, while checking one takes its reference from the query string.
 */
#include "suite/gateway/payment_routes.h"

#include <exception>
#include <iostream>

#include "suite/gateway/route_io.h"
#include "suite/services/payments/paypal.h"
#include "suite/services/payments/paystack.h"
#include "suite/services/support/open_url.h"

namespace {

// A payment that could not even start (the random generator failing, say) still gets the JSON envelope.
template <typename TCall>
void AnswerPayment(const char* route, TSuiteReply& reply, TCall&& call) {
  try {
    // The call runs inside the try, so a std::exception thrown while the lambda decodes the query
    // value is caught as well.
    const TPaymentReply answer = call();
    reply.status = answer.status;
    reply.body = answer.body;
  } catch (const std::exception& error) {
    // The exception's text goes to the log only; the client gets a fixed sentence.
    std::cerr << "zevaro-fit: " << route << ": " << error.what() << std::endl;
    SetJsonReply(reply, 500, ErrorEnvelope("The payment could not be started. Please try again."));
  }
}

}  // namespace

void HandlePaystackCharge(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  AnswerPayment("Paystack charge", reply, [&] { return ChargePaystackCustomer(manager, body); });
}

void HandlePaystackVerify(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  AnswerPayment("Paystack verify", reply,
                [&] { return VerifyPaystackCustomer(manager, DecodedQueryValue(request, "reference")); });
}

void HandlePayPalCreate(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  AnswerPayment("PayPal create", reply, [&] { return CreatePayPalOrder(manager, body, OpenUrl); });
}

void HandlePayPalVerify(TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply) {
  AnswerPayment("PayPal verify", reply,
                [&] { return VerifyPayPalOrder(manager, DecodedQueryValue(request, "orderId")); });
}
