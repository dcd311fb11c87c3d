// Receipts by path and by query, in the page, thermal and JSON forms.
#include "api_fixture.h"

namespace {

class ReceiptRoutes : public ApiTest {
 protected:
  // The base set-up comes first because registering goes through the fixture. Registration answers
  // with both the payment id and the receipt number, so each test can look up the same receipt by
  // either.
  void SetUp() override {
    ApiTest::SetUp();
    const Json registered = Register("Ann Wanjiku", AddPlan("Monthly Gym", "Membership", 30, 2500));
    payment_id_ = registered["payment_id"];
    receipt_no_ = registered["receipt_no"];
  }
  int payment_id_ = 0;
  std::string receipt_no_;
};

TEST_F(ReceiptRoutes, PathAndQueryGiveTheSamePage) {
  const auto by_path = Get("/api/receipt/" + receipt_no_);
  const auto by_query = Get("/api/receipt?id=" + receipt_no_);
  const auto by_id = Get("/api/receipt/" + std::to_string(payment_id_));
  for (const auto* reply : {&by_path, &by_query, &by_id}) {
    // ASSERT leaves the test when a request got no reply, which keeps the dereferences here and
    // after the loop valid.
    ASSERT_TRUE(*reply);
    EXPECT_EQ((*reply)->status, 200);
    EXPECT_EQ((*reply)->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ((*reply)->get_header_value("Cache-Control"), "no-cache");
    EXPECT_FALSE((*reply)->has_header("Content-Disposition"));
  }
  // Whole bodies are compared, so receipt number in the path, in the query, and payment id in the
  // path must all render the same page.
  EXPECT_EQ(by_path->body, by_query->body);
  EXPECT_EQ(by_path->body, by_id->body);
  EXPECT_NE(by_path->body.find(receipt_no_), std::string::npos);
  EXPECT_NE(by_path->body.find("Ann Wanjiku"), std::string::npos);
}

TEST_F(ReceiptRoutes, ThermalTextInAnyLetterCase) {
  // The last value has spaces around it, so it must be percent-encoded; it matches only if the
  // server trims and ignores case. "escpos" is a second name for the same form.
  for (const char* format : {"THERMAL", "escpos", " Thermal "}) {
    const auto reply = Get("/api/receipt/" + receipt_no_ + "?format=" + httplib::detail::encode_query_param(format));
    ASSERT_TRUE(reply) << format;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/plain; charset=utf-8") << format;
    EXPECT_NE(reply->body.find(receipt_no_), std::string::npos);
    // No angle bracket at all shows that the text form carries no HTML markup.
    EXPECT_EQ(reply->body.find('<'), std::string::npos);
  }
}

TEST_F(ReceiptRoutes, JsonCarriesBothForms) {
  const auto reply = Get("/api/receipt?id=" + receipt_no_ + "&format=json");
  const Json body = BodyJson(reply);
  // Vectors compare element by element, so the order of the keys counts as well as their names.
  EXPECT_EQ(KeysOf(body), (std::vector<std::string>{"ok", "id", "receipt_no", "html", "escpos"}));
  EXPECT_EQ(body["id"], payment_id_);
  EXPECT_EQ(body["receipt_no"], receipt_no_);
  // The JSON field must equal the thermal route's body byte for byte, so the two forms cannot
  // drift apart.
  EXPECT_EQ(body["escpos"], Get("/api/receipt/" + receipt_no_ + "?format=thermal")->body);
  EXPECT_NE(body["html"].get<std::string>().find("Ann Wanjiku"), std::string::npos);
}

TEST_F(ReceiptRoutes, AnUnknownReceiptIs404) {
  // An unknown number, a missing id, an empty path segment and a zero id all end in the same
  // answer.
  for (const char* path : {"/api/receipt/GF-PAY-999", "/api/receipt", "/api/receipt/", "/api/receipt?id=0"}) {
    const auto reply = Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
    EXPECT_EQ(reply->body, R"({"ok":false,"error":"Receipt not found."})") << path;
  }
}

}  // namespace
