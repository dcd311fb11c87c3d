/*
 * Checks how tickets and error reports travel from the public routes to the admin page, and who
 * may see them there. The page opens either with the bearer token or with a session cookie
 * obtained through the sign-in form. Without one of these the reply must contain none of the
 * received text, and with no token configured the page does not exist at all. The remaining tests
 * cover error replies and the static room page.
 */
#include "vendor_service/vendor_fixture.h"

namespace {

// Name and message are parameters because the tests later look for them in the admin page; the
// other fields are fixed filler.
Json Ticket(const std::string& name, const std::string& message) {
  return Json{{"app_slug", "zevaro-gym-fit"}, {"app_name", "Zevaro Fit"}, {"app_version", "1.2.0"},
              {"os", "linux-x64"},           {"machine_id", "M-1"},       {"name", name},
              {"email", "desk@club.example"}, {"phone", ""},              {"subject", "Help"},
              {"message", message}};
}

class SupportAdminTest : public VendorTest {};

TEST_F(SupportAdminTest, TicketsAndReportsAreStoredAndListedForTheAdminOnly) {
  const Json answer = PostJson("/api/suite/support-ticket", Ticket("<script>alert(1)</script>", "Till is stuck"));
  ASSERT_TRUE(answer["ticket_id"].is_string());
  // The id is given under two keys, and both must hold the same value.
  EXPECT_EQ(answer["ticket_ref"], answer["ticket_id"]);
  PostJson("/api/suite/error-report",
           Json{{"machine_id", "M-1"}, {"section", "desk"}, {"error_message", "x is undefined & \"odd\""}});

  // Without the token: the sign-in form, and nothing of what was received.
  for (const httplib::Headers& headers :
       {httplib::Headers{}, httplib::Headers{{"Authorization", "Bearer wrong-token"}},
        httplib::Headers{{"Authorization", std::string("Basic ") + kAdminToken}},
        httplib::Headers{{"Cookie", "zevaro_vendor_admin=guessed"}}}) {
    // The third set of headers carries the right token under the Basic scheme, so the scheme has
    // to be checked as well as the token.
    const httplib::Result refused = Get("/admin/", headers);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    EXPECT_EQ(refused->body.find("Till is stuck"), std::string::npos);
  }

  const httplib::Result page = Get("/admin/", {{"Authorization", std::string("Bearer ") + kAdminToken}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("Till is stuck"), std::string::npos);
  EXPECT_NE(page->body.find(answer["ticket_id"].get<std::string>()), std::string::npos);
  // The ticket's name was sent as markup. It must appear in escaped form, and the next check makes
  // sure that the raw tag appears nowhere on the page.
  EXPECT_NE(page->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(page->body.find("<script>"), std::string::npos) << "received text must be escaped";
  EXPECT_NE(page->body.find("x is undefined &amp; &quot;odd&quot;"), std::string::npos);
  EXPECT_EQ(page->body.find(kAdminToken), std::string::npos);
}

TEST_F(SupportAdminTest, SignInFormSetsAnHttpOnlySessionCookie) {
  const httplib::Result wrong = Client().Post("/admin/sign-in", "token=nope", "application/x-www-form-urlencoded");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  // A failed sign-in must not hand out a cookie, not even an unusable one.
  EXPECT_FALSE(wrong->has_header("Set-Cookie"));

  const httplib::Result signed_in =
      Client().Post("/admin/sign-in", std::string("token=") + kAdminToken, "application/x-www-form-urlencoded");
  ASSERT_TRUE(signed_in);
  // 303 makes the browser follow with a GET, so reloading the page does not send the token again.
  EXPECT_EQ(signed_in->status, 303);
  const std::string cookie = signed_in->get_header_value("Set-Cookie");
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_EQ(cookie.find(kAdminToken), std::string::npos) << "the cookie must not carry the token";
  // Keeps only the name=value part before the first semicolon. The attributes after it, such as
  // HttpOnly, are for the browser and are not sent back.
  const std::string session = cookie.substr(0, cookie.find(';'));

  const httplib::Result page = Get("/admin/", {{"Cookie", session}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);

  Client().Post("/admin/sign-out", httplib::Headers{{"Cookie", session}}, std::string(), "application/x-www-form-urlencoded");
  // The same cookie is sent again after signing out. It must fail on the server, since clearing it
  // in the browser would not stop a copy from working.
  EXPECT_EQ(Get("/admin/", {{"Cookie", session}})->status, 401);
}

TEST_F(SupportAdminTest, BadInputAndUnknownRoutesGetTheEnvelope) {
  // A known path with the wrong method is 405, while an unknown path is 404 whatever the method.
  // The 70 KiB of blanks must give 413 and not 400, so size is judged before content. The last row
  // starts with bytes that are not valid UTF-8.
  const struct {
    std::string method;
    std::string path;
    std::string body;
    int status;
  } cases[] = {
      {"POST", "/api/suite/support-ticket", "{\"name\":", 400},
      {"POST", "/api/suite/support-ticket", "[]", 400},
      {"POST", "/api/suite/error-report", "nonsense", 400},
      {"POST", "/api/suite/support-ticket", std::string(70 << 10, ' '), 413},
      {"GET", "/api/suite/support-ticket", "", 405},
      {"GET", "/api/nothing-here", "", 404},
      {"POST", "/api/nothing-here", "{\"a\":1}", 404},
      {"POST", "/api/suite/zevaro-gym-fit/cloud-sync/push", "\xff\xfe{", 400},
  };
  for (const auto& c : cases) {
    const httplib::Result reply = c.method == "GET" ? Get(c.path) : Post(c.path, c.body);
    ASSERT_TRUE(reply) << c.path;
    EXPECT_EQ(reply->status, c.status) << c.method << ' ' << c.path;
    // BodyJson fails the test if the reply is not a JSON object with a boolean "ok", so even the
    // 404 and 405 replies must use the envelope.
    EXPECT_FALSE(BodyJson(reply)["ok"]) << c.path;
  }
}

TEST_F(SupportAdminTest, RoomPageIsServed) {
  const httplib::Result page = Get("/room/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
  // Must be 404: a 401 would mean that the path had climbed out of the room folder and reached the
  // admin page.
  EXPECT_EQ(Get("/room/../admin/")->status, 404);
  EXPECT_EQ(Get("/room/no-such-file.js")->status, 404);
}

class AdminOffTest : public VendorTest {
 protected:
  // SetUp assigns the token before it calls Configure, so resetting it here is what the service
  // finally sees.
  void Configure(TVendorConfig& config) override { config.admin_token.reset(); }
};

TEST_F(AdminOffTest, WithoutATokenThePageIsOff) {
  PostJson("/api/suite/support-ticket", Ticket("Ann", "Hello"));
  // The empty bearer value matters: an unset token must not be treated as an empty one, which this
  // header would match.
  for (const httplib::Headers& headers : {httplib::Headers{}, httplib::Headers{{"Authorization", "Bearer "}}}) {
    const httplib::Result reply = Get("/admin/", headers);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_EQ(reply->body.find("Hello"), std::string::npos);
  }
  // The same trap through the form: an empty token field must not sign anyone in when no token is
  // configured.
  EXPECT_EQ(Client().Post("/admin/sign-in", "token=", "application/x-www-form-urlencoded")->status, 404);
}

}  // namespace
