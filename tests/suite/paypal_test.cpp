// PayPal checkout against the stand-in: the token, order, lookup and capture requests, the host the mode
// picks, and how refusals and failures are answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payments_fixture.h"
#include "suite/services/messaging/basic_auth.h"
#include "suite/services/payments/paypal.h"

namespace {

constexpr const char* kClientId = "client-id-1";
// Searched for in the log and the replies, so it has to be a text that cannot turn up there by
// chance.
constexpr const char* kClientSecret = "paypal-secret-0123456789";
// Repeated inside kOrderMade, kCreated and the verify replies, which must change together with it.
constexpr const char* kOrderId = "5O190127TN364715T";
// Its access_token is what the later requests must carry as "Bearer A21AAtoken".
const TCannedReply kToken{200, R"({"access_token":"A21AAtoken","token_type":"Bearer"})"};
// The "self" link comes first, so code that took the first link instead of the one marked
// "approve" would return the wrong address.
const TCannedReply kOrderMade{
    201, R"({"id":"5O190127TN364715T","status":"CREATED","links":[{"rel":"self","href":"https://x/self"},)"
         R"({"rel":"approve","href":"https://www.paypal.com/checkoutnow?token=5O190127TN364715T"}]})"};
// A body that is not JSON, for the paths where parsing itself fails.
const TCannedReply kServerError{500, "<html>Internal Server Error</html>"};
// Compared as text, so key order and number format count. The value follows from kSale: 12.345 is
// 1234.5 hundredths, which rounds away from zero to 1235 and is sent as "12.35". The description
// is trimmed and its quotes are escaped.
const std::string kOrderBody =
    R"({"intent":"CAPTURE","purchase_units":[{"description":"Day \"pass\"","amount":{"currency_code":"USD",)"
    R"("value":"12.35"}}],"application_context":{"shipping_preference":"NO_SHIPPING","user_action":"PAY_NOW"}})";
const std::string kCreated =
    R"({"ok":true,"orderId":"5O190127TN364715T","approve_url":"https://www.paypal.com/checkoutnow?token=)"
    R"(5O190127TN364715T","amountUsd":12.35,"message":"PayPal checkout opened ($12.35 USD). Watching live for )"
    R"(confirmation..."})";
// The third decimal and the padded description make rounding and trimming visible in kOrderBody.
const TJson kSale = {{"amountUsd", 12.345}, {"description", " Day \"pass\" "}};

struct TCreateCase {
  const char* name;
  std::string mode;
  std::map<std::string, TCannedReply> replies;  // targets without the host's path
  std::vector<std::string> targets;             // method and target, in order
  int status;
  std::string reply;
};

// Puts the host's path in front of each key. The rows leave it out because it depends on the mode,
// so the same replies serve both hosts: "/v1/oauth2/token" becomes
// "/paypal-sandbox/v1/oauth2/token" for the sandbox.
std::map<std::string, TCannedReply> OnHost(const std::string& root, const std::map<std::string, TCannedReply>& replies) {
  std::map<std::string, TCannedReply> mapped;
  for (const auto& [path, reply] : replies) mapped[root + path] = reply;
  return mapped;
}

// The mode is trimmed and compared without regard to case, and whatever is not "sandbox" goes to
// the live host. An order is requested only after a token was obtained, so the token failures list
// a single target.
TEST_F(PaymentsTest, PayPalCreateGetsATokenThenAnOrderOnTheModesHost) {
  const std::string token = "/v1/oauth2/token";
  const std::string orders = "/v2/checkout/orders";
  const std::vector<std::string> both = {"POST " + token, "POST " + orders};
  // A JSON refusal of the token is reported as rejected credentials, while an HTML or empty answer
  // is an invalid response. The last row has "Approve" with a capital, which does not count as an
  // approval link.
  const TCreateCase cases[] = {
      {"live", "live", {{token, kToken}, {orders, kOrderMade}}, both, 200, kCreated},
      {"sandbox in capitals", " SandBox ", {{token, kToken}, {orders, kOrderMade}}, both, 200, kCreated},
      {"any other mode is live", "test", {{token, kToken}, {orders, kOrderMade}}, both, 200, kCreated},
      {"credentials refused", "live", {{token, {401, R"({"error":"invalid_client"})"}}}, {"POST " + token}, 502,
       R"({"ok":false,"error":"PayPal rejected Merchant Client ID / Secret."})"},
      {"token page in HTML", "live", {{token, kServerError}}, {"POST " + token}, 502,
       R"({"ok":false,"error":"Invalid PayPal token response."})"},
      {"token with an empty body", "live", {{token, {503, ""}}}, {"POST " + token}, 502,
       R"({"ok":false,"error":"Invalid PayPal token response."})"},
      {"order failed", "live", {{token, kToken}, {orders, kServerError}}, both, 502,
       R"({"ok":false,"error":"PayPal did not return an approval link. Verify your Merchant PayPal credentials."})"},
      {"order without an approval link", "live",
       {{token, kToken}, {orders, {201, R"({"id":"5O1","links":[{"rel":"Approve","href":"https://x"}]})"}}}, both,
       502,
       R"({"ok":false,"error":"PayPal did not return an approval link. Verify your Merchant PayPal credentials."})"},
  };
  for (const TCreateCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaveSettings({{"paypalClientId", kClientId}, {"paypalClientSecret", kClientSecret}, {"paypalMode", c.mode}});
    // Picks the host by the exact text of the sandbox row, spaces and capitals included, so
    // respelling that row means changing this line too.
    const std::string root = c.mode == " SandBox " ? "/paypal-sandbox" : "/paypal";
    Answer(OnHost(root, c.replies));
    std::vector<std::string> opened;
    // Capturing has to end with GetCapturedStderr before the next row starts another capture, so
    // no assertion that could leave the test belongs in between.
    testing::internal::CaptureStderr();
    // The opener records links instead of opening a browser. It holds a reference to the vector,
    // which outlives the call.
    const TPaymentReply reply = CreatePayPalOrder(Manager(), kSale, [&opened](const std::string& link) {
      opened.push_back(link);
      return true;
    });
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.reply);
    EXPECT_TRUE(opened.empty());  // "openBrowser" was not asked for
    std::vector<std::string> expected;
    // "POST " is five characters, so the root goes between the method and the path: "POST
    // /v1/oauth2/token" becomes "POST /paypal/v1/oauth2/token". This holds because the rows
    // contain POST requests only.
    for (const std::string& target : c.targets) expected.push_back(target.substr(0, 5) + root + target.substr(5));
    EXPECT_EQ(Targets(), expected);
    const std::vector<TReceivedRequest> received = Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].Header("Authorization"),
              BasicAuthorization(kClientId, kClientSecret).substr(std::string("Authorization: ").size()));
    EXPECT_EQ(received[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].body, "grant_type=client_credentials");
    // There is no second request when the token step failed.
    if (received.size() > 1) {
      EXPECT_EQ(received[1].Header("Authorization"), "Bearer A21AAtoken");
      EXPECT_EQ(received[1].Header("Content-Type"), "application/json");
      EXPECT_EQ(received[1].body, kOrderBody);
    }
    EXPECT_EQ(log.find(kClientSecret), std::string::npos) << log;
    EXPECT_EQ(reply.body.find(kClientSecret), std::string::npos);
  }
}

// No mode is saved here, so the answers sit under the live host's path.
TEST_F(PaymentsTest, PayPalCreateOpensTheApprovalLinkWhenAsked) {
  SaveSettings({{"paypalClientId", kClientId}, {"paypalClientSecret", kClientSecret}});
  Answer({{"/paypal/v1/oauth2/token", kToken}, {"/paypal/v2/checkout/orders", kOrderMade}});
  std::vector<std::string> opened;
  TJson request = kSale;
  // This flag in the request decides whether the opener is called at all; the replies to the sale
  // without it leave the vector empty in the test above.
  request["openBrowser"] = true;
  const TPaymentReply reply = CreatePayPalOrder(Manager(), request, [&opened](const std::string& link) {
    opened.push_back(link);
    return true;
  });
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(opened, std::vector<std::string>{"https://www.paypal.com/checkoutnow?token=5O190127TN364715T"});
}

TEST_F(PaymentsTest, PayPalCreateRefusesBadAmountsAndMissingCredentialsWithoutCallingPayPal) {
  const auto no_opener = [](const std::string&) { return false; };
  // Asked before any settings are saved, with a valid sale, so the missing credentials are the
  // only thing to refuse.
  EXPECT_EQ(CreatePayPalOrder(Manager(), kSale, no_opener).body,
            R"({"ok":false,"error":"Save your Merchant PayPal Client ID and Secret Key above first."})");
  SaveSettings({{"paypalClientId", kClientId}, {"paypalClientSecret", kClientSecret}});
  const std::string no_amount = R"({"ok":false,"error":"Enter a valid USD amount greater than 0."})";
  const std::string too_large = R"({"ok":false,"error":"Enter a USD amount of at most 10000000.00."})";
  // Text is not read as a number, and 0.001 is a tenth of a hundredth and rounds to 0, so both
  // count as no amount. 5e9 is a proper number above the limit and gets the other message.
  const std::pair<TJson, std::string> cases[] = {
      {{{"amountUsd", "12.50"}}, no_amount}, {{{"amountUsd", 0}}, no_amount},  {{{"amountUsd", -3}}, no_amount},
      {{{"amountUsd", 0.001}}, no_amount},   {TJson::object(), no_amount},      {{{"amountUsd", 5e9}}, too_large},
  };
  for (const auto& [request, expected] : cases) {
    const TPaymentReply reply = CreatePayPalOrder(Manager(), request, no_opener);
    EXPECT_EQ(reply.status, 422) << request.dump();
    EXPECT_EQ(reply.body, expected) << request.dump();
  }
  EXPECT_TRUE(Received().empty());
}

struct TVerifyCase {
  const char* name;
  std::map<std::string, TCannedReply> replies;
  std::vector<std::string> targets;
  std::string reply;
};

TEST_F(PaymentsTest, PayPalVerifyCapturesAnApprovedOrderAndReportsPendingOnTrouble) {
  const std::string token = "/paypal/v1/oauth2/token";
  // The bare id, although the call below passes it with spaces around it, so a matching target
  // also proves the trimming.
  const std::string order = std::string("/paypal/v2/checkout/orders/") + kOrderId;
  const std::string capture = order + "/capture";
  const std::string pending = R"({"ok":true,"paid":false,"status":"pending"})";
  // Builds the reply for an order that was looked up, which names the reference. The shorter text
  // in "pending" is for a check that got no token and so never asked about the order;
  // state("pending", false) differs from it by that reference.
  auto state = [](const char* status, bool paid) {
    return std::string(R"({"ok":true,"paid":)") + (paid ? "true" : "false") + R"(,"status":")" + status +
           R"(","reference":"5O190127TN364715T"})";
  };
  // An approved order is not paid until its capture answers COMPLETED. If the capture fails, the
  // reply stays "approved" and unpaid, and a later check finds the order approved and tries again.
  // PayPal's status is matched in either case and reported in lower case. A lookup that cannot be
  // read counts as pending.
  const TVerifyCase cases[] = {
      {"completed", {{token, kToken}, {order, {200, R"({"status":"COMPLETED"})"}}},
       {"POST " + token, "GET " + order}, state("completed", true)},
      {"approved, captured now",
       {{token, kToken}, {order, {200, R"({"status":"APPROVED"})"}}, {capture, {201, R"({"status":"COMPLETED"})"}}},
       {"POST " + token, "GET " + order, "POST " + capture}, state("completed", true)},
      {"approved, capture refused",
       {{token, kToken}, {order, {200, R"({"status":"APPROVED"})"}}, {capture, {422, R"({"name":"UNPROCESSABLE"})"}}},
       {"POST " + token, "GET " + order, "POST " + capture}, state("approved", false)},
      {"approved, capture answers HTML",
       {{token, kToken}, {order, {200, R"({"status":"approved"})"}}, {capture, kServerError}},
       {"POST " + token, "GET " + order, "POST " + capture}, state("approved", false)},
      {"created", {{token, kToken}, {order, {200, R"({"status":"CREATED"})"}}}, {"POST " + token, "GET " + order},
       state("created", false)},
      {"lookup in HTML", {{token, kToken}, {order, kServerError}}, {"POST " + token, "GET " + order},
       state("pending", false)},
      {"lookup empty", {{token, kToken}, {order, {404, ""}}}, {"POST " + token, "GET " + order},
       state("pending", false)},
      {"token refused", {{token, {401, R"({"error":"invalid_client"})"}}}, {"POST " + token}, pending},
  };
  SaveSettings({{"paypalClientId", kClientId}, {"paypalClientSecret", kClientSecret}});
  for (const TVerifyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Also drops the requests of the row before, so Targets() below lists this row's alone.
    Answer(c.replies);
    const TPaymentReply reply = VerifyPayPalOrder(Manager(), std::string(" ") + kOrderId + " ");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, c.reply);
    EXPECT_EQ(Targets(), c.targets);
    const std::vector<TReceivedRequest> received = Received();
    // Starts at 1 because the first request fetches the token and has no bearer token to send yet.
    for (std::size_t i = 1; i < received.size(); ++i) {
      EXPECT_EQ(received[i].Header("Authorization"), "Bearer A21AAtoken");
      EXPECT_EQ(received[i].Header("Accept"), "application/json");
    }
    // A third request can only be the capture, which sends an empty JSON object instead of no
    // body.
    if (received.size() == 3) {
      EXPECT_EQ(received[2].body, "{}");
    }
  }
}

TEST_F(PaymentsTest, PayPalVerifyRefusesWhatCouldLeaveTheOrderPath) {
  // A well-formed id, sent before any credentials are saved, gets the configuration error.
  EXPECT_EQ(VerifyPayPalOrder(Manager(), kOrderId).body,
            R"({"ok":false,"paid":false,"error":"Merchant PayPal credentials not configured."})");
  SaveSettings({{"paypalClientId", kClientId}, {"paypalClientSecret", kClientSecret}});
  // Each of these would change the address if it were pasted into the order path: "ID/capture"
  // would name the capture call, "ID?x=1" would start a query, and "ID%2Fcapture" could be decoded
  // into a slash.
  for (const char* id : {"../../v1/identity", "..", "ID/capture", "ID?x=1", "ID#x", "ID%2Fcapture"}) {
    const TPaymentReply reply = VerifyPayPalOrder(Manager(), id);
    EXPECT_EQ(reply.status, 422) << id;
    EXPECT_EQ(reply.body, R"({"ok":false,"paid":false,"error":"Invalid orderId."})") << id;
  }
  // An empty id has its own message, so the caller can tell it from a malformed one.
  const TPaymentReply missing = VerifyPayPalOrder(Manager(), "");
  EXPECT_EQ(missing.status, 422);
  EXPECT_EQ(missing.body, R"({"ok":false,"paid":false,"error":"Missing orderId."})");
  EXPECT_TRUE(Received().empty());
}

}  // namespace
