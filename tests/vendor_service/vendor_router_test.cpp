/*
 * Tests the router alone by calling its two handlers directly, with no socket. The plan step looks
 * at a request before its body is read and returns either a refusal or a body limit; the handle
 * step runs the route and turns whatever it throws into a JSON envelope.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "vendor_service/core/refusal.h"
#include "vendor_service/http/vendor_router.h"

namespace {

THttpRequest Request(const std::string& method, const std::string& path) {
  THttpRequest request;
  request.method = method;
  request.path = path;
  return request;
}

nlohmann::json Envelope(const THttpResponse& response) { return nlohmann::json::parse(response.body); }

class VendorRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writes part of a reply before throwing, so the test can see whether that part survives.
    router_.Add({"POST", "/fails", false, 64, [](const THttpRequest&, const std::string&, THttpResponse& response) {
                   response.body = "half-written";
                   throw std::runtime_error("disk full");
                 }});
    router_.Add({"POST", "/refuses", false, 64, [](const THttpRequest&, const std::string&, THttpResponse&) {
                   throw TRefusal(429, "Slow down.");
                 }});
    // Taken after both routes have been added.
    handlers_ = router_.Handlers();
  }

  TVendorRouter router_;
  THttpHandlers handlers_;
};

TEST_F(VendorRouterTest, AFailingHandlerIsAnsweredWithTheEnvelopeNotItsHalfReply) {
  THttpResponse response;
  handlers_.handle(Request("POST", "/fails"), response);
  EXPECT_EQ(response.status, 500);
  // Compares the whole envelope: neither the half-written body nor the exception's own text may
  // reach the client.
  EXPECT_EQ(Envelope(response), (nlohmann::json{{"ok", false}, {"error", "Internal error."}}));

  THttpResponse refused;
  handlers_.handle(Request("POST", "/refuses"), refused);
  EXPECT_EQ(refused.status, 429);
  // A TRefusal, unlike other exceptions, keeps its own status and message.
  EXPECT_EQ(Envelope(refused)["error"], "Slow down.");
}

TEST_F(VendorRouterTest, UnknownRoutesAreRefusedBeforeTheirBodyIsRead) {
  const TBodyPlan unknown = handlers_.plan(Request("POST", "/nowhere"));
  ASSERT_TRUE(unknown.refusal);
  EXPECT_EQ(unknown.refusal->status, 404);
  const TBodyPlan wrong_method = handlers_.plan(Request("GET", "/fails"));
  ASSERT_TRUE(wrong_method.refusal);
  // The path exists, but only for POST, hence 405 and not 404.
  EXPECT_EQ(wrong_method.refusal->status, 405);
  EXPECT_FALSE(Envelope(*wrong_method.refusal)["ok"]);

  const TBodyPlan known = handlers_.plan(Request("POST", "/fails"));
  EXPECT_FALSE(known.refusal);
  EXPECT_TRUE(known.read_body);
  // The limit given when the route was added.
  EXPECT_EQ(known.limit, 64u);
}

}  // namespace
