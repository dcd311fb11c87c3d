// The message send routes over HTTP, against the real server and the provider stand-ins.
#include <string>

#include "fake_providers.h"
#include "suite/services/integrations.h"
#include "suite/services/messaging/modem_send.h"
#include "suite/services/zevaro_manager.h"
#include "suite_server_fixture.h"

namespace {

class MessagingRoutesTest : public SuiteServerTest {
 protected:
  void SetUp() override {
    SuiteServerTest::SetUp();
    // This default answer counts as success for both providers used here: the MSpace send logs its
    // 111 as "Sent (111)", and the Twilio send goes through on the same reply.
    TFakeProviders::Instance().Reset({200, R"({"message":[{"status":111}]})"});
  }
};

TEST_F(MessagingRoutesTest, ARecipientAndAMessageAreNeededFirst) {
  struct TCase {
    const char* target;
    const char* body;
    const char* error;
  };
  // Most cases have one fault. The messaging route reads only the single recipient, so a filled-in
  // recipients list does not help there, and the number 7 is not taken as message text. The pager
  // case has a good recipient and message, so only its channel can be refused.
  const TCase cases[] = {
      {"/api/zevaro/sms/send", R"({"message":"Hi"})",
       "Recipient phone number(s) and SMS message text are required."},
      {"/api/zevaro/sms/send", R"({"recipients":"0712345678","message":"  "})",
       "Recipient phone number(s) and SMS message text are required."},
      // The single recipient wins, even blank.
      {"/api/zevaro/sms/send", R"({"recipient":" ","recipients":"0712345678","message":"Hi"})",
       "Recipient phone number(s) and SMS message text are required."},
      {"/api/zevaro/sms/send", "not json", "Recipient phone number(s) and SMS message text are required."},
      {"/api/zevaro/messaging/send", R"({"recipients":"0712345678","message":"Hi"})",
       "Enter recipient and message first."},
      {"/api/zevaro/messaging/send", R"({"recipient":"0712345678","message":7})",
       "Enter recipient and message first."},
      {"/api/zevaro/messaging/send", R"({"channel":"pager","recipient":"0712345678","message":"Hi"})",
       "Unknown messaging channel."},
  };
  for (const TCase& c : cases) {
    const TCallReply reply = Call("POST", c.target, c.body);
    EXPECT_EQ(reply.status, 422) << c.body;
    EXPECT_EQ(reply.Json(), TJson({{"ok", false}, {"error", c.error}})) << c.body;
  }
  // Checked once after the loop: a refusal must come before a provider is contacted and before a
  // log entry is written, whichever case it was.
  EXPECT_TRUE(TFakeProviders::Instance().Received().empty());
  EXPECT_EQ(Call("GET", "/api/zevaro/info").Json()["smsLogs"], TJson::array());
}

TEST_F(MessagingRoutesTest, AnSmsGoesThroughMspaceToTheSingleRecipientAndShowsInTheLog) {
  ASSERT_EQ(Call("POST", "/api/zevaro/integrations",
                 R"({"mspaceApiKey":"ms_route_key_1","mspaceUsername":"gym","mspaceSenderId":"ZEVARO"})")
                .status,
            200);
  // Both recipient fields are filled to show that the single one wins, and the spaces around
  // number and text must be gone by the time the provider sees them.
  const TCallReply reply =
      Call("POST", "/api/zevaro/sms/send",
           R"({"recipient":" 0711111111 ","recipients":"0722222222","message":" Hi "})");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.Json()["sentCount"], 1);
  const auto received = TFakeProviders::Instance().Received();
  // ASSERT rather than EXPECT, since the next lines index the first request.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Header("apikey"), "ms_route_key_1") << "the sealed key is sent in clear";
  EXPECT_EQ(received[0].body, R"({"username":"gym","senderId":"ZEVARO","recipient":"0711111111","message":"Hi"})");

  const TJson logs = Call("GET", "/api/zevaro/info").Json()["smsLogs"];
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["channel"], "MSpace Bulk SMS v2");
  EXPECT_EQ(logs[0]["status"], "Sent (111)");
  EXPECT_EQ(logs[0]["summary"], "1/1 message(s) accepted by MSpace v2");
}

TEST_F(MessagingRoutesTest, AProviderSendAnswersWithTheProvidersTexts) {
  ASSERT_EQ(Call("POST", "/api/zevaro/integrations",
                 R"({"smsProvider":"twilio","smsProviderConfig":{"accountSid":"AC123","authToken":"tok456",)"
                 R"("fromNumber":"+15550001111"}})")
                .status,
            200);
  TCallReply reply = Call("POST", "/api/zevaro/messaging/send", R"({"recipient":"0712345678","message":"Hi"})");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, R"({"ok":true,"message":"SMS sent via Twilio!"})");
  auto received = TFakeProviders::Instance().Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].target, "/twilio/2010-04-01/Accounts/AC123/Messages.json");
  // Basic authentication joins the saved accountSid and authToken with a colon, AC123:tok456, and
  // encodes the pair in Base64.
  EXPECT_EQ(received[0].Header("Authorization"), "Basic QUMxMjM6dG9rNDU2");

  // Only the provider's answer changes; the Twilio settings stay saved, so the same request now
  // fails at the provider. Its 503 becomes a 502 for the client, with the code in the text but not
  // the provider's own "down".
  TFakeProviders::Instance().Reset({503, "down"});
  reply = Call("POST", "/api/zevaro/messaging/send", R"({"recipient":"0712345678","message":"Hi"})");
  EXPECT_EQ(reply.status, 502);
  EXPECT_EQ(reply.body, R"({"ok":false,"error":"Could not send via Twilio (code 503). Please check your settings."})");
}

TEST_F(MessagingRoutesTest, TheModemChannelRefusesAPortThatIsNotASerialDevice) {
  // The first body names no port and none has been stored; the second names a path that is no
  // serial device. Both get the same refusal, and the channel is recognised in either case.
  for (const char* body :
       {R"({"recipients":"0712345678","message":"Hi","channel":"MODEM"})",
        R"({"recipients":"0712345678","message":"Hi","channel":"modem","modemPort":"/etc/passwd"})"}) {
    const TCallReply reply = Call("POST", "/api/zevaro/sms/send", body);
    EXPECT_EQ(reply.status, 422) << body;
    EXPECT_EQ(reply.Json(), TJson({{"ok", false}, {"error", kNoModemPort}})) << body;
  }
  // A refused modem send must not fall back to an SMS provider.
  EXPECT_TRUE(TFakeProviders::Instance().Received().empty());
}

}  // namespace
