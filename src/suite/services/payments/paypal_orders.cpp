/*
 * Creates a PayPal order and later checks it, capturing the money during the check. Both calls
 * read the account from the settings, fetch a new access token and then talk to the orders API;
 * they share no state, so the order id handed out by the create call is what links them. Creating
 * reports trouble as an error, whereas most trouble in checking is answered as not yet paid, so
 * that polling goes on.
 */
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/payments/payment_amount.h"
#include "suite/services/payments/payment_reference.h"
#include "suite/services/payments/paypal.h"
#include "suite/services/payments/paypal_token.h"
#include "suite/services/suite_text.h"
#include "suite/services/zevaro_manager.h"

namespace {

struct TPayPalAccount {
  std::string client_id;
  std::string client_secret;
  std::string mode;
};

// The manager's lock is taken for the settings read and let go on return, so this code does not
// hold it across the slow PayPal requests. Values are trimmed because a pasted key with a stray
// space would otherwise be sent as it is.
TPayPalAccount ReadPayPalAccount(TZevaroManager& manager) {
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  const TJson settings = LoadIntegrations(manager);
  return {Trim(TextMember(settings, "paypalClientId")), Trim(TextMember(settings, "paypalClientSecret")),
          Trim(TextMember(settings, "paypalMode", "live"))};
}

// Parsing runs with exceptions off, so an HTML error page or an empty body gives a discarded value
// and ends as nullopt, as does valid JSON that is not an object, such as an array.
std::optional<TJson> ObjectReply(const std::string& text) {
  TJson parsed = TJson::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

// PayPal lists several links per order, told apart by "rel"; the customer's page is the "approve"
// one. An empty result makes the create call fail, since nobody could pay such an order.
std::string ApproveLink(const TJson& order) {
  const TJson* links = FindMember(order, "links");
  if (links == nullptr || !links->is_array()) return "";
  for (const TJson& link : *links) {
    if (TextMember(link, "rel") == "approve") return TextMember(link, "href");
  }
  return "";
}

// PayPal expects the amount as a decimal string, so 150050 hundredths go out as "1500.50" and
// never pass through a floating-point number. With the intent CAPTURE, approval alone moves no
// money; the capture request in VerifyPayPalOrder does.
TJson OrderBody(const std::string& description, std::int64_t hundredths) {
  TJson unit = TJson::object();
  unit["description"] = description;
  unit["amount"] = {{"currency_code", "USD"}, {"value", DecimalFromHundredths(hundredths)}};
  TJson body = TJson::object();
  body["intent"] = "CAPTURE";
  body["purchase_units"] = TJson::array({unit});
  body["application_context"] = {{"shipping_preference", "NO_SHIPPING"}, {"user_action", "PAY_NOW"}};
  return body;
}

}  // namespace

TPaymentReply CreatePayPalOrder(TZevaroManager& manager, const TJson& body, const TLinkOpener& open_link) {
  // Amount and account are checked before the first request. Bad input or missing settings answer
  // 422, a failure on PayPal's side 502.
  const std::optional<std::int64_t> hundredths = AmountHundredths(body, "amountUsd");
  if (!hundredths) return PaymentError(422, "Enter a USD amount of at most 10000000.00.");
  if (*hundredths <= 0) return PaymentError(422, "Enter a valid USD amount greater than 0.");
  const std::string description = Trim(TextMember(body, "description", manager.AppName() + " Customer Payment"));

  const TPayPalAccount account = ReadPayPalAccount(manager);
  if (account.client_id.empty() || account.client_secret.empty()) {
    return PaymentError(422, "Save your Merchant PayPal Client ID and Secret Key above first.");
  }
  const TPayPalToken token = GetPayPalAccessToken(manager, account.client_id, account.client_secret, account.mode);
  if (!token.ok) return PaymentError(502, token.error);

  const std::vector<std::string> headers = {"Authorization: Bearer " + token.token};
  std::string response;
  int status = 0;
  // A true result is taken to mean that some answer came, even a refusal. The HTTP status is only
  // logged; success is judged below by an id and an approval link both being present.
  if (!manager.HttpRequest("POST", token.api_base + "/v2/checkout/orders",
                           OrderBody(description, *hundredths).dump(-1, ' ', false, TJson::error_handler_t::replace),
                           "application/json", "application/json", &headers, response, status)) {
    std::cerr << "[suite] PayPal order request got no response" << std::endl;
    return PaymentError(502, "Could not create PayPal order.");
  }
  const std::optional<TJson> order = ObjectReply(response);
  const std::string id = order ? TextMember(*order, "id") : "";
  const std::string link = order ? ApproveLink(*order) : "";
  if (id.empty() || link.empty()) {
    std::cerr << "[suite] PayPal order without id or approval link: HTTP " << status << std::endl;
    return PaymentError(502, "PayPal did not return an approval link. Verify your Merchant PayPal credentials.");
  }
  // The opener is called only when the body asks for it and one was given, because calling an
  // empty std::function throws. A failed opening is only logged: the order exists, and the reply
  // still carries its link.
  if (FlagMember(body, "openBrowser", false) && open_link && !open_link(link)) {
    std::cerr << "[suite] the PayPal approval link could not be opened in the browser" << std::endl;
  }
  const std::string shown = DecimalFromHundredths(*hundredths);
  return {200, TPaymentReplyText()
                   .Flag("ok", true)
                   .Text("orderId", id)
                   .Text("approve_url", link)
                   .Money("amountUsd", *hundredths)
                   .Text("message", "PayPal checkout opened ($" + shown + " USD). Watching live for confirmation...")
                   .Done()};
}

TPaymentReply VerifyPayPalOrder(TZevaroManager& manager, std::string_view order_id) {
  const std::string id = Trim(order_id);
  if (id.empty()) return PaymentCheckError(422, "Missing orderId.");
  // Only ids PayPal could have issued go into its path; anything else is not an order of ours.
  if (!IsPlainPaymentId(id)) return PaymentCheckError(422, "Invalid orderId.");
  const TPayPalAccount account = ReadPayPalAccount(manager);
  if (account.client_id.empty() || account.client_secret.empty()) {
    return PaymentCheckError(200, "Merchant PayPal credentials not configured.");
  }
  const TPayPalToken token = GetPayPalAccessToken(manager, account.client_id, account.client_secret, account.mode);
  // Without a token the order's state is unknown, not failed, so the answer is pending and a later
  // poll tries again with a new token.
  if (!token.ok) return PaymentPending();

  const std::string order_url = token.api_base + "/v2/checkout/orders/" + UrlEncode(id);
  const std::vector<std::string> headers = {"Authorization: Bearer " + token.token};
  std::string response;
  int status = 0;
  if (!manager.HttpRequest("GET", order_url, "", "", "application/json", &headers, response, status)) {
    return PaymentPending();
  }
  // A reply that is unreadable or has no status leaves PENDING, which reads as unpaid.
  std::string state = "PENDING";
  if (const std::optional<TJson> order = ObjectReply(response)) state = AsciiUpper(TextMember(*order, "status", "PENDING"));

  // The first check that finds the order approved takes the money.
  if (state == "APPROVED") {
    // If the capture gets no answer or an unreadable one, state stays APPROVED: this check answers
    // paid false, and the next one reads the order again before deciding whether to capture.
    response.clear();
    if (manager.HttpRequest("POST", order_url + "/capture", TJson::object().dump(), "application/json",
                            "application/json", &headers, response, status)) {
      if (const std::optional<TJson> capture = ObjectReply(response)) {
        // The current state is the fallback, so a capture reply without a status, as an error body
        // has, does not count as payment.
        state = AsciiUpper(TextMember(*capture, "status", state));
      }
    } else {
      std::cerr << "[suite] PayPal capture request got no response" << std::endl;
    }
  }
  // Only COMPLETED counts as paid, whether the order already had it or the capture just returned
  // it. An order still at APPROVED answers "paid":false,"status":"approved".
  return {200, TPaymentReplyText()
                   .Flag("ok", true)
                   .Flag("paid", state == "COMPLETED")
                   .Text("status", AsciiLower(state))
                   .Text("reference", id)
                   .Done()};
}
