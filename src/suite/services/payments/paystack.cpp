/*
 * Starts a Paystack payment and reports how it stands. The charge first tries to prompt the
 * customer's phone and, when that is not wanted, not possible or refused, asks for a hosted
 * checkout page; both attempts carry one reference, which the interface then passes to the verify
 * call. Settings are read anew in each call and nothing is kept between them. A refused charge
 * ends in an error, while a verify call without a usable answer reports pending.
 */
#include "suite/services/payments/paystack.h"

#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/payments/payment_amount.h"
#include "suite/services/payments/payment_reference.h"
#include "suite/services/provider_hosts.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr const char* kNoSecretKey =
    "Configure your Merchant Paystack Secret Key (sk_live_... or sk_test_...) in Paystack & Bulk SMS settings "
    "first.";
constexpr const char* kNoAmount = "Enter a payment amount greater than zero.";
constexpr const char* kAmountTooLarge = "Enter a payment amount of at most 10000000.00.";
constexpr const char* kRejected =
    "Paystack rejected customer charge initiation. Check your Merchant Paystack Secret Key and currency.";

struct TPaystackAccount {
  std::string secret_key;
  std::string currency;
};

// The lock covers only the settings read and is released on return, before any request is sent by
// the callers. The currency is trimmed and upper-cased, so " kes" becomes "KES", and a blank one
// also becomes "KES".
TPaystackAccount ReadPaystackAccount(TZevaroManager& manager) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  const TJson settings = LoadIntegrations(manager);
  TPaystackAccount account;
  account.secret_key = Trim(TextMember(settings, "paystackSecretKey"));
  account.currency = AsciiUpper(Trim(TextMember(settings, "paystackCurrency")));
  if (account.currency.empty()) account.currency = "KES";
  return account;
}

std::string JsonBody(const TJson& body) { return body.dump(-1, ' ', false, TJson::error_handler_t::replace); }

// The reply as a JSON object, or nothing when it is not one.
std::optional<TJson> ObjectReply(const std::string& text) {
  // The false argument turns parse errors into a discarded value, so a non-JSON answer does not
  // throw.
  TJson parsed = TJson::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

// Paystack's top-level "status" is a boolean telling whether the call was accepted. Text such as
// "true" or a number does not count, and the type is tested first because get<bool>() throws on
// other types.
bool StatusIsTrue(const TJson& reply) {
  const TJson* status = FindMember(reply, "status");
  return status != nullptr && status->is_boolean() && status->get<bool>();
}

// Only the call and how it ended: Paystack's answers may echo what was sent.
void LogRefusal(const char* call, bool answered, int status) {
  std::cerr << "[suite] Paystack " << call << " refused: "
            << (answered ? "HTTP " + std::to_string(status) : std::string("no response")) << std::endl;
}

// What both attempts are built from. The phone, description and app slug are sent only with the
// direct charge.
struct TChargeRequest {
  std::string email;
  std::int64_t hundredths = 0;
  std::string currency;
  std::string reference;
  std::string phone;
  std::string description;
  std::string app_slug;
};

// Paystack takes the amount as a whole number of the currency's smallest unit, so 1500.50 is sent
// as 150050. The direct form adds the M-Pesa phone that gets the prompt; the hosted form leaves it
// out, as the customer pays on Paystack's page.
TJson ChargeBody(const TChargeRequest& charge, bool direct) {
  TJson body = TJson::object();
  body["email"] = charge.email;
  body["amount"] = charge.hundredths;
  body["currency"] = charge.currency;
  body["reference"] = charge.reference;
  if (direct) {
    body["mobile_money"] = {{"phone", charge.phone}, {"provider", "mpesa"}};
    body["metadata"] = {{"description", charge.description}, {"app_slug", charge.app_slug}};
  }
  return body;
}

// The result tells only whether an answer came. A refusal by Paystack can still return true, so
// callers must also look at the reply's own status.
bool PostToPaystack(TZevaroManager& manager, const std::string& path, const TJson& body,
                    const std::vector<std::string>& headers, std::string& response, int& status) {
  return manager.HttpRequest("POST", std::string(provider_hosts::kPaystack) + path, JsonBody(body), "application/json",
                             "application/json", &headers, response, status);
}

}  // namespace

TPaymentReply ChargePaystackCustomer(TZevaroManager& manager, const TJson& body) {
  const TPaystackAccount account = ReadPaystackAccount(manager);
  if (account.secret_key.empty()) return PaymentError(422, kNoSecretKey);

  const std::optional<std::int64_t> hundredths = AmountHundredths(body, "amount");
  // No value and a value of zero or less are separate cases with separate messages, so the
  // optional has to be tested before it is read.
  if (!hundredths) return PaymentError(422, kAmountTooLarge);
  if (*hundredths <= 0) return PaymentError(422, kNoAmount);

  TChargeRequest charge;
  charge.hundredths = *hundredths;
  charge.currency = account.currency;
  charge.phone = NormalizePhone(TextMember(body, "phone"));
  charge.email = Trim(TextMember(body, "email"));
  // A simple presence test, not validation: an empty address or one without "@" is replaced, so
  // that the required field is always filled.
  if (charge.email.find('@') == std::string::npos) charge.email = kPlaceholderCustomerEmail;
  charge.description = Trim(TextMember(body, "description", manager.AppName() + " Customer Payment"));
  charge.app_slug = manager.AppSlug();
  // Made once, before either attempt, so whichever of them succeeds, the reference in the reply is
  // the one Paystack was given.
  charge.reference = NewPaymentReference();
  const std::vector<std::string> headers = {"Authorization: Bearer " + account.secret_key};

  std::string response;
  int status = 0;
  // The direct charge needs a phone number; without one, or with "hostedOnly" set, control goes
  // straight to the hosted page.
  if (!FlagMember(body, "hostedOnly", false) && !charge.phone.empty()) {
    const bool answered = PostToPaystack(manager, "/charge", ChargeBody(charge, true), headers, response, status);
    const std::optional<TJson> reply = answered ? ObjectReply(response) : std::nullopt;
    // Acceptance means that the charge was started, not that the customer has paid; the reply
    // therefore carries no "paid" member, and the interface goes on to poll.
    if (reply && StatusIsTrue(*reply)) {
      return {200, TPaymentReplyText()
                       .Flag("ok", true)
                       .Text("reference", charge.reference)
                       .Text("phone", charge.phone)
                       .Money("amount", charge.hundredths)
                       .Text("message", "M-Pesa STK prompt sent to customer (" + charge.phone +
                                            "). Watching for confirmation...")
                       .Done()};
    }
    // No return here: a refused or unanswered direct charge is logged and falls through to the
    // hosted page.
    LogRefusal("direct charge", answered, status);
  }

  // Reset so that nothing from the direct attempt is read or logged as the result of the hosted
  // one.
  response.clear();
  status = 0;
  const bool answered =
      PostToPaystack(manager, "/transaction/initialize", ChargeBody(charge, false), headers, response, status);
  const std::optional<TJson> reply = answered ? ObjectReply(response) : std::nullopt;
  if (reply && StatusIsTrue(*reply)) {
    const TJson* data = FindMember(*reply, "data");
    // An accepted call without a link is of no use to the customer, so it drops through to the
    // same error as a refusal; the log line may then show a success code such as HTTP 200.
    const std::string link = data != nullptr ? TextMember(*data, "authorization_url") : std::string();
    if (!link.empty()) {
      return {200, TPaymentReplyText()
                       .Flag("ok", true)
                       .Flag("fallback_checkout", true)
                       .Text("reference", charge.reference)
                       .Text("authorization_url", link)
                       .Text("message", "Paystack checkout link ready. Watching live for customer payment confirmation...")
                       .Done()};
    }
  }
  LogRefusal("hosted checkout", answered, status);
  return PaymentError(502, kRejected);
}

TPaymentReply VerifyPaystackCustomer(TZevaroManager& manager, std::string_view reference) {
  const std::string ref = Trim(reference);
  if (ref.empty()) return PaymentCheckError(422, "Missing reference.");
  // Only references Paystack could have issued go into its path; anything else is not a payment of ours.
  if (!IsPlainPaymentId(ref)) return PaymentCheckError(422, "Invalid reference.");
  const TPaystackAccount account = ReadPaystackAccount(manager);
  if (account.secret_key.empty()) return PaymentCheckError(422, "Merchant Paystack Secret Key not configured.");

  const std::vector<std::string> headers = {"Authorization: Bearer " + account.secret_key};
  std::string response;
  int status = 0;
  if (!manager.HttpRequest("GET", std::string(provider_hosts::kPaystack) + "/transaction/verify/" + UrlEncode(ref), "",
                           "", "application/json", &headers, response, status)) {
    // No answer says nothing about the payment, so it must not look like a failed one; polling
    // continues.
    return PaymentPending();
  }
  const std::optional<TJson> reply = ObjectReply(response);
  // data points into reply, so reply has to stay alive until the answer is built. A reply with no
  // "data" object, such as one for a refused lookup, also counts as pending.
  const TJson* data = reply ? FindMember(*reply, "data") : nullptr;
  if (data == nullptr || !data->is_object()) return PaymentPending();

  // This is the payment's own state, a text inside "data", unlike the top-level boolean about the
  // call. Only "success" gives paid true; "abandoned" or "failed" are passed on as the status with
  // paid false.
  const std::string state = AsciiLower(TextMember(*data, "status", "pending"));
  const TJson* amount = FindMember(*data, "amount");
  // The type test comes before the read because get would throw on text; a missing or non-integer
  // amount is shown as 0.00. Paystack's 150050 becomes 1500.50 again.
  const std::int64_t hundredths = amount != nullptr && amount->is_number_integer() ? amount->get<std::int64_t>() : 0;
  return {200, TPaymentReplyText()
                   .Flag("ok", true)
                   .Flag("paid", state == "success")
                   .Text("status", state)
                   .Text("reference", ref)
                   .Money("amount", hundredths)
                   .Text("gateway_response", TextMember(*data, "gateway_response"))
                   .Done()};
}
