// The payment gateways unreachable (nothing listens where their hosts are mapped): a start is refused with
// the gateway's failure and a check stays pending, so the interface keeps polling.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "suite/services/integrations.h"
#include "suite/services/payments/paypal.h"
#include "suite/services/payments/paystack.h"
#include "suite/services/provider_hosts.h"
#include "suite/services/zevaro_manager.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace {

// Before the first test, while no thread of the tests reads the environment yet.
class TClosedGatewaysEnvironment : public ::testing::Environment {
 public:
  // All three gateway hosts are mapped to one closed port, so a connection attempt fails at once
  // on this machine and never goes out to the network.
  void SetUp() override {
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    const std::string map = std::string(provider_hosts::kPaystack) + "=" + closed + "," +
                            provider_hosts::kPayPalLive + "=" + closed + "," + provider_hosts::kPayPalSandbox + "=" +
                            closed;
    // Has to happen before the first outbound call, because the process reads the map once and
    // later changes have no effect.
    setenv("ZEVARO_URL_MAP", map.c_str(), 1);
    // Keeps an HTTP client that honours this variable from handing the loopback calls to a
    // configured proxy, which would answer in place of the closed port.
    setenv("NO_PROXY", "*", 1);
  }
};
// The initialiser registers the environment before main runs. GoogleTest takes ownership of the
// object, so it must not be deleted here.
const auto* const kClosedGateways = ::testing::AddGlobalTestEnvironment(new TClosedGatewaysEnvironment);

TEST(PaymentUnreachable, StartsFailAndChecksStayPending) {
  TTempDir dir;
  TZevaroManager manager("zevaro-gym-fit", "Zevaro Fit", dir.Path().string(), 19027);
  // Both gateways need credentials, or the calls would be refused before a connection is tried.
  SaveIntegrationSettings(manager, {{"paystackSecretKey", "sk_test_closed_0123456789"},
                                    {"paypalClientId", "client"},
                                    {"paypalClientSecret", "paypal-closed-secret"}});
  const std::string pending = R"({"ok":true,"paid":false,"status":"pending"})";

  // A failed connection gets the same 502 and text as a refusal by Paystack itself.
  const TPaymentReply charge = ChargePaystackCustomer(manager, {{"amount", 100}, {"phone", "0712345678"}});
  EXPECT_EQ(charge.status, 502);
  EXPECT_EQ(charge.body,
            R"({"ok":false,"error":"Paystack rejected customer charge initiation. Check your Merchant Paystack )"
            R"(Secret Key and currency."})");
  EXPECT_EQ(VerifyPaystackCustomer(manager, "MERCH_20250301140509_417").body, pending);

  // The opener is a placeholder: the token request already fails, so there is no approval link to
  // open.
  const TPaymentReply order =
      CreatePayPalOrder(manager, {{"amountUsd", 5}}, [](const std::string&) { return false; });
  EXPECT_EQ(order.status, 502);
  EXPECT_EQ(order.body, R"({"ok":false,"error":"Could not connect to PayPal OAuth2 server."})");
  EXPECT_EQ(VerifyPayPalOrder(manager, "5O190127TN364715T").body, pending);
}

}  // namespace
