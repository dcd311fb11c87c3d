// The merchant payment routes over HTTP, against the real server and the gateway stand-ins: a charge and the
// check the desk polls arrive at Paystack as the services send them, and what could leave the verify path
// never reaches a gateway.
#include <string>

#include "fake_providers.h"
#include "suite_server_fixture.h"

namespace {

constexpr const char* kSecret = "sk_test_route_0123456789";

// Starts the server fixture first and then installs the gateway's answers anew for each test, so
// the request counts below cover one test only.
class PaymentRoutesTest : public SuiteServerTest {
 protected:
  void SetUp() override {
    SuiteServerTest::SetUp();
    TFakeProviders::Instance().Reset([](const TReceivedRequest& request) -> TCannedReply {
      // The charge path is matched whole, but the verify path by its beginning, because the
      // reference at its end is generated during the test. Other paths get an HTML 404, which the
      // services cannot read as success.
      if (request.target == "/paystack/charge") {
        return {200, R"({"status":true,"message":"Charge attempted","data":{"status":"pay_offline"}})"};
      }
      if (request.target.rfind("/paystack/transaction/verify/", 0) == 0) {
        return {200, R"({"status":true,"data":{"status":"success","amount":30,"gateway_response":"Approved"}})"};
      }
      return {404, "<html>Not Found</html>"};
    });
  }
};

TEST_F(PaymentRoutesTest, AChargeAndItsCheckReachPaystackAndNoKeyComesBack) {
  // The key has to be saved before the charge, which is otherwise refused without a request to
  // Paystack.
  Post("/api/zevaro/integrations", {{"paystackSecretKey", kSecret}});
  const TCallReply charge =
      Call("POST", "/api/zevaro/customer-paystack/charge", R"({"amount":0.30000000000000004,"phone":"0712345678"})");
  // Stops here on failure, since the next lines take the reference out of the JSON reply.
  ASSERT_EQ(charge.status, 200) << charge.body;
  EXPECT_EQ(charge.content_type, "application/json; charset=utf-8");
  const std::string reference = charge.Json()["reference"].get<std::string>();
  EXPECT_EQ(reference.rfind("MERCH_", 0), 0u) << reference;
  // One request means the phone prompt was accepted and the hosted checkout was not tried. It also
  // makes the index below valid.
  ASSERT_EQ(TFakeProviders::Instance().Received().size(), 1u);
  EXPECT_EQ(TJson::parse(TFakeProviders::Instance().Received()[0].body)["amount"], 30) << "0.1 + 0.2 in cents";

  const TCallReply verify = Call("GET", "/api/zevaro/customer-paystack/verify?reference=" + reference);
  EXPECT_EQ(verify.status, 200);
  EXPECT_EQ(verify.Json()["paid"], true);
  // The check comes after the charge, so it is the last request received, and it must carry the
  // reference the charge reply handed out.
  EXPECT_EQ(TFakeProviders::Instance().Received().back().target, "/paystack/transaction/verify/" + reference);
  for (const TCallReply& reply : {charge, verify}) EXPECT_EQ(reply.body.find(kSecret), std::string::npos);
}

// With the Paystack key saved, the Paystack rows are refused for their input and not for a missing
// key.
TEST_F(PaymentRoutesTest, BadAmountsAndReferencesAreRefusedBeforeAnyGatewayIsAsked) {
  Post("/api/zevaro/integrations", {{"paystackSecretKey", kSecret}});
  struct TCase {
    const char* method;
    const char* target;
    const char* body;
  };
  // The references are percent-encoded so that they survive the query string: "..%2F..%2Fbank"
  // arrives as "../../bank" and "REF%3Fx%3D1" as "REF?x=1". The amounts cover zero, negative, too
  // large and text.
  const TCase cases[] = {
      {"POST", "/api/zevaro/customer-paystack/charge", R"({"amount":0,"phone":"0712345678"})"},
      {"POST", "/api/zevaro/customer-paystack/charge", R"({"amount":-5,"phone":"0712345678"})"},
      {"POST", "/api/zevaro/customer-paystack/charge", R"({"amount":1e300,"phone":"0712345678"})"},
      {"POST", "/api/zevaro/customer-paystack/charge", R"({"amount":"12","phone":"0712345678"})"},
      {"GET", "/api/zevaro/customer-paystack/verify?reference=..%2F..%2Fbank", ""},
      {"GET", "/api/zevaro/customer-paystack/verify?reference=REF%3Fx%3D1", ""},
      {"GET", "/api/zevaro/customer-paypal/verify?orderId=..%2Forders", ""},
  };
  for (const TCase& c : cases) {
    const TCallReply reply = Call(c.method, c.target, c.body);
    EXPECT_EQ(reply.status, 422) << c.target << " " << c.body << " " << reply.body;
    EXPECT_EQ(reply.Json()["ok"], false) << c.target << " " << c.body;
  }
  EXPECT_TRUE(TFakeProviders::Instance().Received().empty());
}

}  // namespace
