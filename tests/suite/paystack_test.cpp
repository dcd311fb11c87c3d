// M-Pesa through Paystack against the stand-in: what Paystack receives for a charge and a check, the hosted
// checkout fallback, and how every kind of refusal and failure is answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payments_fixture.h"
#include "suite/services/payments/paystack.h"

namespace {

constexpr const char* kSecret = "sk_test_0123456789abcdef";
constexpr const char* kCharge = "/paystack/charge";
constexpr const char* kInitialize = "/paystack/transaction/initialize";
// The one answer for all double failures: refusals, HTML pages, empty bodies and a checkout
// without a link read the same to the desk.
constexpr const char* kRejected =
    R"({"ok":false,"error":"Paystack rejected customer charge initiation. Check your Merchant Paystack Secret Key and currency."})";
const TCannedReply kPromptSent{200, R"({"status":true,"message":"Charge attempted","data":{"status":"pay_offline"}})"};
// Only authorization_url is passed on to the desk; the access code does not appear in
// kCheckoutReply.
const TCannedReply kCheckoutReady{
    200, R"({"status":true,"data":{"authorization_url":"https://checkout.paystack.com/abc","access_code":"abc"}})"};
const TCannedReply kUnauthorized{401, R"({"status":false,"message":"Invalid key"})"};
const TCannedReply kServerError{500, "<html><body>Internal Server Error</body></html>"};
const TCannedReply kEmpty{502, ""};

// "REF" is a placeholder that WithReference fills in wherever it occurs, so these texts must not
// contain it for another purpose. The rest follows from kSale: 1500.5 becomes 150050 hundredths,
// 0712345678 becomes +254712345678, and the e-mail and description are trimmed.
const std::string kDirectBody =
    R"({"email":"amy@example.com","amount":150050,"currency":"KES","reference":"REF",)"
    R"("mobile_money":{"phone":"+254712345678","provider":"mpesa"},)"
    R"("metadata":{"description":"Monthly plan","app_slug":"zevaro-gym-fit"}})";
// The hosted checkout is started without the phone and the metadata, because the customer picks
// the way to pay on Paystack's page.
const std::string kHostedBody = R"({"email":"amy@example.com","amount":150050,"currency":"KES","reference":"REF"})";
// The amount is a JSON number written with two decimals. Comparing text keeps the final zero in
// view, which parsing would lose.
const std::string kPromptReply =
    R"({"ok":true,"reference":"REF","phone":"+254712345678","amount":1500.50,)"
    R"("message":"M-Pesa STK prompt sent to customer (+254712345678). Watching for confirmation..."})";
const std::string kCheckoutReply =
    R"({"ok":true,"fallback_checkout":true,"reference":"REF","authorization_url":"https://checkout.paystack.com/abc",)"
    R"("message":"Paystack checkout link ready. Watching live for customer payment confirmation..."})";

const TJson kSale = {{"amount", 1500.5},
                     {"phone", "0712345678"},
                     {"email", " amy@example.com "},
                     {"description", " Monthly plan "}};

// Takes the body by value, so kSale itself stays unchanged for the other rows.
TJson With(TJson body, const char* key, TJson value) {
  body[key] = std::move(value);
  return body;
}

struct TChargeCase {
  const char* name;
  TJson request;
  std::map<std::string, TCannedReply> replies;
  std::vector<std::string> paths;   // what Paystack receives, in order
  std::vector<std::string> bodies;  // the body of each, "REF" standing for the reference
  int status;
  std::string reply;
};

std::vector<TChargeCase> ChargeCases() {
  // The phone prompt is tried first and the hosted checkout second, with two exceptions that go
  // straight to the checkout: "hostedOnly" as a real true, and a sale without a phone. The text
  // "true" is ignored. An e-mail that is not an address is replaced by the local default, and an
  // amount of 20 is sent as 2000.
  return {
      {"prompt sent", kSale, {{kCharge, kPromptSent}}, {kCharge}, {kDirectBody}, 200, kPromptReply},
      // The HTTP status is not what decides: only "status": true does.
      {"prompt sent with an odd status", kSale, {{kCharge, {201, kPromptSent.body}}}, {kCharge}, {kDirectBody},
       200, kPromptReply},
      {"declined, then checkout", kSale,
       {{kCharge, {400, R"({"status":false,"message":"Charge declined"})"}}, {kInitialize, kCheckoutReady}},
       {kCharge, kInitialize}, {kDirectBody, kHostedBody}, 200, kCheckoutReply},
      {"status as text is no success", kSale,
       {{kCharge, {200, R"({"status":"true"})"}}, {kInitialize, kCheckoutReady}},
       {kCharge, kInitialize}, {kDirectBody, kHostedBody}, 200, kCheckoutReply},
      {"hosted only", With(kSale, "hostedOnly", true), {{kInitialize, kCheckoutReady}}, {kInitialize},
       {kHostedBody}, 200, kCheckoutReply},
      {"hostedOnly as text is ignored", With(kSale, "hostedOnly", "true"), {{kCharge, kPromptSent}}, {kCharge},
       {kDirectBody}, 200, kPromptReply},
      {"no phone, no e-mail, no description", {{"amount", 20}, {"email", "not-an-address"}},
       {{kInitialize, kCheckoutReady}}, {kInitialize},
       {R"({"email":"customer@zevarofit.local","amount":2000,"currency":"KES","reference":"REF"})"}, 200,
       kCheckoutReply},
      {"401 on both", kSale, {{kCharge, kUnauthorized}, {kInitialize, kUnauthorized}}, {kCharge, kInitialize},
       {kDirectBody, kHostedBody}, 502, kRejected},
      {"500 HTML on both", kSale, {{kCharge, kServerError}, {kInitialize, kServerError}}, {kCharge, kInitialize},
       {kDirectBody, kHostedBody}, 502, kRejected},
      {"empty bodies", kSale, {{kCharge, kEmpty}, {kInitialize, kEmpty}}, {kCharge, kInitialize},
       {kDirectBody, kHostedBody}, 502, kRejected},
      {"checkout without a link", kSale,
       {{kCharge, kUnauthorized}, {kInitialize, {200, R"({"status":true,"data":{}})"}}}, {kCharge, kInitialize},
       {kDirectBody, kHostedBody}, 502, kRejected},
  };
}

TEST_F(PaymentsTest, PaystackChargeSendsWhatPaystackExpectsAndFallsBackToCheckout) {
  // Saved with spaces around it, while the Authorization header is expected to hold the bare key,
  // which checks the trimming.
  SaveSettings({{"paystackSecretKey", std::string(" ") + kSecret + " "}});
  for (const TChargeCase& c : ChargeCases()) {
    SCOPED_TRACE(c.name);
    Answer(c.replies);
    // Collects what the charge logs, so the key can be searched for in it after the call.
    testing::internal::CaptureStderr();
    const TPaymentReply reply = ChargePaystackCustomer(Manager(), c.request);
    const std::string log = testing::internal::GetCapturedStderr();
    const std::vector<TReceivedRequest> received = Received();
    // Leaves the whole test on a mismatch, because the code below indexes the received requests
    // and the row's vectors together.
    ASSERT_EQ(received.size(), c.paths.size());
    // The reference is generated inside the call, so it is taken from the first request and then
    // expected in the others and in the reply. That shows the fallback reuses the charge's
    // reference, which a later check depends on.
    const std::string reference = TJson::parse(received[0].body).value("reference", "");
    EXPECT_TRUE(reference.starts_with("MERCH_")) << reference;
    for (std::size_t i = 0; i < received.size(); ++i) {
      EXPECT_EQ(received[i].method, "POST");
      EXPECT_EQ(received[i].target, c.paths[i]);
      EXPECT_EQ(received[i].Header("Authorization"), std::string("Bearer ") + kSecret);
      EXPECT_EQ(received[i].Header("Content-Type"), "application/json");
      EXPECT_EQ(received[i].Header("Accept"), "application/json");
      EXPECT_EQ(received[i].body, WithReference(c.bodies[i], reference));
    }
    EXPECT_EQ(reply.status, c.status);
    // The failure text holds no reference, so it is compared as it stands.
    EXPECT_EQ(reply.body, c.status == 200 ? WithReference(c.reply, reference) : c.reply);
    EXPECT_EQ(log.find(kSecret), std::string::npos) << log;
  }
}

// The saved currency is trimmed and put in capitals. Where none is saved, as in the charge rows
// above, KES is sent.
TEST_F(PaymentsTest, PaystackChargeTakesTheSavedCurrency) {
  SaveSettings({{"paystackSecretKey", kSecret}, {"paystackCurrency", " ngn "}});
  Answer({{kCharge, kPromptSent}});
  EXPECT_EQ(ChargePaystackCustomer(Manager(), kSale).status, 200);
  // Makes the index in the next line valid and shows that the accepted prompt was not followed by
  // a checkout.
  ASSERT_EQ(Received().size(), 1U);
  EXPECT_EQ(TJson::parse(Received()[0].body)["currency"], "NGN");
}

TEST_F(PaymentsTest, PaystackChargeRefusesBadAmountsAndMissingKeyWithoutCallingPaystack) {
  const std::string no_amount = R"({"ok":false,"error":"Enter a payment amount greater than zero."})";
  const std::string too_large = R"({"ok":false,"error":"Enter a payment amount of at most 10000000.00."})";
  // 0.004 is less than half a hundredth and rounds to 0, so it counts as no amount, as do text,
  // null and a missing field. 10000000.01 is one hundredth over the limit and gets the other
  // message.
  const std::pair<TJson, std::string> cases[] = {
      {With(kSale, "amount", 0), no_amount},          {With(kSale, "amount", -250), no_amount},
      {With(kSale, "amount", 0.004), no_amount},      {With(kSale, "amount", "1500"), no_amount},
      {With(kSale, "amount", nullptr), no_amount},    {TJson::object(), no_amount},
      {With(kSale, "amount", 1e12), too_large},       {With(kSale, "amount", 10000000.01), too_large},
  };
  // Has to come before SaveSettings, since the saved key stays for the rest of the test.
  const TPaymentReply no_key = ChargePaystackCustomer(Manager(), kSale);
  EXPECT_EQ(no_key.status, 422);
  EXPECT_EQ(no_key.body,
            R"({"ok":false,"error":"Configure your Merchant Paystack Secret Key (sk_live_... or sk_test_...) in )"
            R"(Paystack & Bulk SMS settings first."})");
  SaveSettings({{"paystackSecretKey", kSecret}});
  for (const auto& [request, expected] : cases) {
    const TPaymentReply reply = ChargePaystackCustomer(Manager(), request);
    EXPECT_EQ(reply.status, 422) << request.dump();
    EXPECT_EQ(reply.body, expected) << request.dump();
  }
  EXPECT_TRUE(Received().empty());
}

// What Paystack answers to one check and the exact text the desk then gets.
struct TVerifyCase {
  const char* name;
  TCannedReply answer;
  std::string reply;
};

TEST_F(PaymentsTest, PaystackVerifyReportsWhatPaystackSaysAndPendingOnTrouble) {
  constexpr const char* kReference = "MERCH_20250301140509_417";
  // The short form, without reference or amount, is used when Paystack's answer cannot be trusted
  // to describe the payment. "no status yet" is also pending, but its data is an object, so it
  // gets the full form.
  const std::string pending = R"({"ok":true,"paid":false,"status":"pending"})";
  // Paid needs the status "success" in either case, reported in lower case. Amounts come back from
  // hundredths, so 150050 reads 1500.50 and 99 reads 0.99, while an amount sent as text reads
  // 0.00. Refusals, HTML and empty bodies never turn into an error for the desk: the HTTP status
  // stays 200 and the payment stays open.
  const TVerifyCase cases[] = {
      {"paid",
       {200, R"({"status":true,"data":{"status":"Success","amount":150050,"gateway_response":"Approved \"ok\""}})"},
       R"({"ok":true,"paid":true,"status":"success","reference":"MERCH_20250301140509_417","amount":1500.50,)"
       R"("gateway_response":"Approved \"ok\""})"},
      {"failed",
       {200, R"({"status":true,"data":{"status":"failed","amount":99,"gateway_response":"Declined"}})"},
       R"({"ok":true,"paid":false,"status":"failed","reference":"MERCH_20250301140509_417","amount":0.99,)"
       R"("gateway_response":"Declined"})"},
      {"no status yet", {200, R"({"status":true,"data":{"amount":"150050"}})"},
       R"({"ok":true,"paid":false,"status":"pending","reference":"MERCH_20250301140509_417","amount":0.00,)"
       R"("gateway_response":""})"},
      {"unknown reference", {404, R"({"status":false,"message":"Transaction reference not found"})"}, pending},
      {"401", kUnauthorized, pending},
      {"500 HTML", kServerError, pending},
      {"empty body", kEmpty, pending},
      {"data not an object", {200, R"({"status":true,"data":"success"})"}, pending},
  };
  SaveSettings({{"paystackSecretKey", kSecret}});
  for (const TVerifyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Answers at the exact path of the trimmed reference, while the call below passes it with
    // spaces. A wrong path would get the 404 page and turn the paid row into a pending one.
    Answer({{std::string("/paystack/transaction/verify/") + kReference, c.answer}});
    const TPaymentReply reply = VerifyPaystackCustomer(Manager(), std::string(" ") + kReference + " ");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, c.reply);
    // One request per check: trouble is reported as pending straight away and not retried within
    // the call.
    ASSERT_EQ(Received().size(), 1U);
    EXPECT_EQ(Received()[0].method, "GET");
    EXPECT_EQ(Received()[0].Header("Authorization"), std::string("Bearer ") + kSecret);
    EXPECT_EQ(Received()[0].Header("Accept"), "application/json");
  }
}

TEST_F(PaymentsTest, PaystackVerifyRefusesWhatCouldLeaveTheVerifyPath) {
  // A valid reference, so the missing key is the only reason for the refusal.
  const TPaymentReply no_key = VerifyPaystackCustomer(Manager(), "MERCH_1");
  EXPECT_EQ(no_key.status, 422);
  EXPECT_EQ(no_key.body, R"({"ok":false,"paid":false,"error":"Merchant Paystack Secret Key not configured."})");
  SaveSettings({{"paystackSecretKey", kSecret}});
  // Slashes and dots would lead to another Paystack address, "?" and "#" would cut the path short,
  // and a space or a percent sign does not belong in a reference.
  for (const char* reference : {"../../customer", "..", "x/../../bank", "REF?x=1", "REF#frag", "a b", "a%2F"}) {
    const TPaymentReply reply = VerifyPaystackCustomer(Manager(), reference);
    EXPECT_EQ(reply.status, 422) << reference;
    EXPECT_EQ(reply.body, R"({"ok":false,"paid":false,"error":"Invalid reference."})") << reference;
  }
  // Spaces alone are trimmed to nothing, so this counts as missing and not as invalid.
  EXPECT_EQ(VerifyPaystackCustomer(Manager(), "  ").body,
            R"({"ok":false,"paid":false,"error":"Missing reference."})");
  // The refusals above must all be decided here, before a request that carries the key goes out.
  EXPECT_TRUE(Received().empty());
}

}  // namespace
