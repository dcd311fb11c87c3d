// The provider calls of "/api/zevaro/messaging/send": what each provider receives, how its answer is
// reported, and the settings each one needs first.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "messaging_fixture.h"
#include "suite/services/messaging/basic_auth.h"
#include "suite/services/messaging/messaging.h"
#include "support/fake_http_server.h"

namespace {

struct THeader {
  const char* name;
  const char* value;
};

struct TProviderCase {
  const char* name;
  TJson settings;  // saved as the settings form saves them
  TJson request;   // the messaging/send body
  const char* target;
  const char* content_type;
  std::vector<THeader> headers;
  const char* body;
  const char* success;
  std::string failure;  // with the status 401 in it
};

const TJson kTwilio = {{"accountSid", "AC123"}, {"authToken", "tok456"}, {"fromNumber", "+15550001111"}};
const TJson kMailFrom = {{"apiKey", "mail_key"}, {"fromEmail", "desk@gym.example"}, {"fromName", "Gym Desk"}};

TJson WithMember(TJson object, const char* key, const char* value) {
  object[key] = value;
  return object;
}

std::vector<TProviderCase> ProviderCases() {
  auto sms_failure = [](const std::string& name) {
    return "Could not send via " + name + " (code 401). Please check your settings.";
  };
  const std::string failures[] = {sms_failure("Africa's Talking"), sms_failure("Twilio"), sms_failure("Vonage"),
                                  sms_failure("ClickSend")};
  const char* email_failed = "Could not send email (code 401). Please check your email settings.";
  const char* wa_failed = "Could not send WhatsApp message (code 401). Please check your settings.";
  const TJson sms = {{"channel", "sms"}, {"recipient", " +254712345678 "}, {"message", " Hi & welcome "}};
  const TJson email = {
      {"channel", "Email"}, {"recipient", "amy@example.com"}, {"subject", " Renewal "}, {"message", "Line 1\nLine 2"}};
  const TJson whatsapp = {{"channel", "whatsapp"}, {"recipient", "0712345678"}, {"message", "Hi \"Amy\""}};
  return {
      {"Africa's Talking",
       {{"smsProvider", "africastalking"},
        {"smsProviderConfig", {{"username", " gymfit "}, {"apiKey", "atk_live_1"}, {"senderId", "ZEVARO"}}}},
       sms,
       "/africastalking/version1/messaging",
       "application/x-www-form-urlencoded",
       {{"apiKey", "atk_live_1"}},
       "username=gymfit&to=%2B254712345678&message=Hi%20%26%20welcome&from=ZEVARO",
       "SMS sent via Africa's Talking!",
       failures[0]},
      // The sandbox user name (any case) sends to the sandbox host; no sender id, no "from".
      {"Africa's Talking sandbox",
       {{"smsProvider", "africastalking"}, {"smsProviderConfig", {{"username", "SANDBOX"}, {"apiKey", "atk_sb"}}}},
       sms,
       "/africastalking-sandbox/version1/messaging",
       "application/x-www-form-urlencoded",
       {{"apiKey", "atk_sb"}},
       "username=SANDBOX&to=%2B254712345678&message=Hi%20%26%20welcome",
       "SMS sent via Africa's Talking!",
       failures[0]},
      {"Twilio",
       {{"smsProvider", "twilio"}, {"smsProviderConfig", kTwilio}},
       sms,
       "/twilio/2010-04-01/Accounts/AC123/Messages.json",
       "application/x-www-form-urlencoded",
       {{"Authorization", "Basic QUMxMjM6dG9rNDU2"}},
       "To=%2B254712345678&From=%2B15550001111&Body=Hi%20%26%20welcome",
       "SMS sent via Twilio!",
       failures[1]},
      // The provider named in the request wins over the stored one; "to" is the digits only; the sender
      // defaults to the program's name.
      {"Vonage",
       {{"smsProvider", "twilio"}, {"smsProviderConfig", {{"apiKey", "vk"}, {"apiSecret", "vs"}}}},
       WithMember(WithMember(sms, "provider", " Vonage "), "recipient", "+254 712 345 678"),
       "/vonage/sms/json",
       "application/json",
       {},
       R"({"api_key":"vk","api_secret":"vs","from":"Zevaro Fit: Gym & Club","to":"254712345678","text":"Hi & welcome"})",
       "SMS sent via Vonage!",
       failures[2]},
      {"ClickSend",
       {{"smsProvider", "clicksend"}, {"smsProviderConfig", {{"username", "cs_user"}, {"apiKey", "cs_key"}}}},
       WithMember(sms, "message", "Hi \"there\"\\"),
       "/clicksend/v3/sms/send",
       "application/json",
       {{"Authorization", "Basic Y3NfdXNlcjpjc19rZXk="}},
       R"({"messages":[{"source":"zevaro","body":"Hi \"there\"\\","to":"+254712345678"}]})",
       "SMS sent via ClickSend!",
       failures[3]},
      {"Resend",
       {{"emailProvider", "resend"}, {"emailProviderConfig", kMailFrom}},
       email,
       "/resend/emails",
       "application/json",
       {{"Authorization", "Bearer mail_key"}},
       R"({"from":"Gym Desk <desk@gym.example>","to":["amy@example.com"],"subject":"Renewal","text":"Line 1\nLine 2"})",
       "Email sent cleanly!",
       email_failed},
      // No subject: the program's name and " Notification"; no sender name: the program's name.
      {"SendGrid",
       {{"emailProvider", "sendgrid"},
        {"emailProviderConfig", {{"apiKey", "mail_key"}, {"fromEmail", "desk@gym.example"}}}},
       WithMember(email, "subject", "  "),
       "/sendgrid/v3/mail/send",
       "application/json",
       {{"Authorization", "Bearer mail_key"}},
       R"({"personalizations":[{"to":[{"email":"amy@example.com"}]}],"from":{"email":"desk@gym.example","name":"Zevaro Fit: Gym & Club"},"subject":"Zevaro Fit: Gym & Club Notification","content":[{"type":"text/plain","value":"Line 1\nLine 2"}]})",
       "Email sent cleanly!",
       email_failed},
      {"Brevo",
       {{"emailProvider", "brevo"}, {"emailProviderConfig", kMailFrom}},
       email,
       "/brevo/v3/smtp/email",
       "application/json",
       {{"api-key", "mail_key"}},
       R"({"sender":{"email":"desk@gym.example","name":"Gym Desk"},"to":[{"email":"amy@example.com"}],"subject":"Renewal","textContent":"Line 1\nLine 2"})",
       "Email sent cleanly!",
       email_failed},
      {"Mailgun",
       {{"emailProvider", "mailgun"},
        {"emailProviderConfig", WithMember(WithMember(kMailFrom, "domain", "mg.gym.example"), "apiKey", "mg_key")}},
       email,
       "/mailgun/v3/mg.gym.example/messages",
       "application/x-www-form-urlencoded",
       {{"Authorization", "Basic YXBpOm1nX2tleQ=="}},
       "from=Gym%20Desk%20%3Cdesk%40gym.example%3E&to=amy%40example.com&subject=Renewal&text=Line%201%0ALine%202",
       "Email sent cleanly!",
       email_failed},
      {"Postmark",
       {{"emailProvider", "postmark"}, {"emailProviderConfig", kMailFrom}},
       email,
       "/postmark/email",
       "application/json",
       {{"X-Postmark-Server-Token", "mail_key"}},
       R"({"From":"desk@gym.example","To":"amy@example.com","Subject":"Renewal","TextBody":"Line 1\nLine 2"})",
       "Email sent cleanly!",
       email_failed},
      {"Meta WhatsApp Cloud",
       {{"waProvider", "meta_cloud"}, {"waProviderConfig", {{"phoneNumberId", "1001"}, {"accessToken", "EAAG_tok"}}}},
       WithMember(whatsapp, "recipient", "+254 712-345-678"),
       "/meta/v21.0/1001/messages",
       "application/json",
       {{"Authorization", "Bearer EAAG_tok"}},
       R"({"messaging_product":"whatsapp","to":"254712345678","type":"text","text":{"body":"Hi \"Amy\""}})",
       "WhatsApp message sent!",
       wa_failed},
      // The digits of the number as typed, without a country code added.
      {"Twilio WhatsApp",
       {{"waProvider", "twilio_wa"}, {"waProviderConfig", kTwilio}},
       whatsapp,
       "/twilio/2010-04-01/Accounts/AC123/Messages.json",
       "application/x-www-form-urlencoded",
       {{"Authorization", "Basic QUMxMjM6dG9rNDU2"}},
       "To=whatsapp%3A%2B0712345678&From=whatsapp%3A%2B15550001111&Body=Hi%20%22Amy%22",
       "WhatsApp message sent!",
       wa_failed},
      // Numbers already in WhatsApp form are kept as they are.
      {"Twilio WhatsApp, whatsapp: numbers",
       {{"waProvider", "twilio_wa"}, {"waProviderConfig", WithMember(kTwilio, "fromNumber", "whatsapp:+14155238886")}},
       WithMember(whatsapp, "recipient", "whatsapp:+254700000001"),
       "/twilio/2010-04-01/Accounts/AC123/Messages.json",
       "application/x-www-form-urlencoded",
       {{"Authorization", "Basic QUMxMjM6dG9rNDU2"}},
       "To=whatsapp%3A%2B254700000001&From=whatsapp%3A%2B14155238886&Body=Hi%20%22Amy%22",
       "WhatsApp message sent!",
       wa_failed},
  };
}

void ExpectRequest(const TProviderCase& c, const TReceivedRequest& received) {
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.target, c.target);
  EXPECT_EQ(received.Header("Content-Type"), c.content_type);
  EXPECT_EQ(received.Header("Accept"), "application/json");
  for (const THeader& header : c.headers) EXPECT_EQ(received.Header(header.name), header.value) << header.name;
  if (c.headers.empty()) {
    EXPECT_EQ(received.Header("Authorization"), std::nullopt);
  }
  EXPECT_EQ(received.body, c.body);
}

using MessagingProvidersTest = MessagingTest;

TEST_F(MessagingProvidersTest, EachProviderReceivesItsRequestAndSuccessIsAnsweredWithItsText) {
  for (const TProviderCase& c : ProviderCases()) {
    SCOPED_TRACE(c.name);
    SaveSettings(c.settings);
    Providers().Reset({201, R"({"sid":"SM1"})"});
    const TMessagingReply reply = SendMessage(Manager(), c.request);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, TJson({{"ok", true}, {"message", c.success}}));
    const std::vector<TReceivedRequest> received = Providers().Received();
    ASSERT_EQ(received.size(), 1u);
    ExpectRequest(c, received[0]);
  }
  EXPECT_EQ(SmsLog(), TJson::array()) << "only MSpace and modem sends are logged";
}

TEST_F(MessagingProvidersTest, AStatusOutside200To399IsA502WithTheStatusInTheProvidersText) {
  for (const TProviderCase& c : ProviderCases()) {
    SCOPED_TRACE(c.name);
    SaveSettings(c.settings);
    Providers().Reset({401, R"({"error":"bad key"})"});
    const TMessagingReply reply = SendMessage(Manager(), c.request);
    EXPECT_EQ(reply.status, 502);
    EXPECT_EQ(reply.body, TJson({{"ok", false}, {"error", c.failure}}));
  }
  // The edges of the success range.
  SaveSettings(ProviderCases()[2].settings);
  for (const auto& [status, answer] : {std::pair{200, 200}, std::pair{399, 200}, std::pair{400, 502},
                                       std::pair{199, 502}, std::pair{500, 502}}) {
    Providers().Reset({status, "{}"});
    EXPECT_EQ(SendMessage(Manager(), ProviderCases()[2].request).status, answer) << status;
  }
}

TEST_F(MessagingProvidersTest, NoResponseAtAllIsCode0) {
  SaveSettings({{"waProvider", "ultramsg"},
                {"waProviderConfig",
                 {{"instanceUrl", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/x"},
                  {"accessToken", "um_tok"}}}});
  const TMessagingReply reply =
      SendMessage(Manager(), {{"channel", "whatsapp"}, {"recipient", "0712345678"}, {"message", "Hi"}});
  EXPECT_EQ(reply.status, 502);
  EXPECT_EQ(reply.body["error"], "Could not send WhatsApp message (code 0). Please check your settings.");
}

TEST_F(MessagingProvidersTest, UltraMsgPostsToTheConfiguredInstanceAddress) {
  SaveSettings({{"waProvider", "ultramsg"},
                {"waProviderConfig",
                 {{"instanceUrl", std::string(" ").append(Providers().Url("/ultramsg/instance42/messages/chat")).append(" ")},
                  {"accessToken", "um_tok"}}}});
  const TMessagingReply reply =
      SendMessage(Manager(), {{"channel", "WhatsApp"}, {"recipient", "+254712345678"}, {"message", "Hi"}});
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, TJson({{"ok", true}, {"message", "WhatsApp message sent!"}}));
  const std::vector<TReceivedRequest> received = Providers().Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].target, "/ultramsg/instance42/messages/chat");
  EXPECT_EQ(received[0].Header("Authorization"), "Bearer um_tok");
  EXPECT_EQ(received[0].body, R"({"token":"um_tok","to":"+254712345678","body":"Hi"})");
}

TEST_F(MessagingProvidersTest, WhatsAppOnThisPcNeedsNoSettingsAndSendsNothing) {
  for (const TJson& settings : {TJson::object(), TJson({{"waProvider", "direct_wa"}})}) {
    SaveSettings(settings);
    const TMessagingReply reply =
        SendMessage(Manager(), {{"channel", "whatsapp"}, {"recipient", "0712345678"}, {"message", "Hi"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body.dump(), R"({"ok":true,"directWa":true,"message":"Opening WhatsApp directly."})");
  }
  EXPECT_TRUE(Providers().Received().empty());
}

TEST_F(MessagingProvidersTest, MissingSettingsAre422WithTheProvidersOwnErrorAndSendNothing) {
  struct TCase {
    TJson settings;
    TJson request;
    const char* error;
  };
  const TJson sms = {{"channel", "sms"}, {"recipient", "0712345678"}, {"message", "Hi"}};
  const TJson email = {{"channel", "email"}, {"recipient", "amy@example.com"}, {"message", "Hi"}};
  const TJson wa = {{"channel", "whatsapp"}, {"recipient", "0712345678"}, {"message", "Hi"}};
  const TCase cases[] = {
      {{{"smsProvider", "twilio"}}, sms, "Save your SMS provider credentials first."},
      {{{"smsProvider", "africastalking"}, {"smsProviderConfig", {{"username", "gym"}, {"apiKey", " "}}}},
       sms,
       "Save your Africa's Talking Username & Secret Key first."},
      {{{"smsProvider", "twilio"}, {"smsProviderConfig", WithMember(kTwilio, "fromNumber", "")}},
       sms,
       "Save your Twilio Account ID, Secret Key & From Number first."},
      {{{"smsProvider", "vonage"}, {"smsProviderConfig", {{"apiKey", "vk"}}}}, sms,
       "Save your Vonage Key & Secret first."},
      {{{"smsProvider", "clicksend"}, {"smsProviderConfig", {{"apiKey", "k"}, {"username", 5}}}},
       sms,
       "Save your ClickSend Username & Secret Key first."},
      {{{"smsProvider", "textmagic"}, {"smsProviderConfig", kTwilio}}, sms, "Unsupported SMS provider."},
      {{{"emailProvider", "sendgrid"}}, email, "Save your Email provider settings first."},
      {{{"emailProvider", "resend"}, {"emailProviderConfig", {{"apiKey", "k"}}}},
       email,
       "Save your Email Service Key and From Email first."},
      {{{"emailProvider", "mailgun"}, {"emailProviderConfig", kMailFrom}}, email, "Enter your Mailgun domain."},
      {{{"emailProvider", "mailchimp"}, {"emailProviderConfig", kMailFrom}},
       email,
       "Choose Resend, SendGrid, Brevo, Mailgun, or Postmark."},
      {{{"waProvider", "meta_cloud"}}, wa, "Save your WhatsApp Business settings first."},
      {{{"waProvider", "meta_cloud"}, {"waProviderConfig", {{"phoneNumberId", "1001"}}}},
       wa,
       "Save your Meta WhatsApp Phone Number ID & Access Key first."},
      {{{"waProvider", "twilio_wa"}, {"waProviderConfig", {{"accountSid", "AC1"}}}},
       wa,
       "Save Twilio WhatsApp credentials first."},
      {{{"waProvider", "ultramsg"}, {"waProviderConfig", {{"accessToken", "t"}}}},
       wa,
       "Save your WhatsApp Service Link & Access Key first."},
      {{{"waProvider", "wati"}, {"waProviderConfig", kTwilio}}, wa, "Unsupported WhatsApp provider."},
      {{}, WithMember(sms, "channel", "telegram"), "Unknown messaging channel."},
      {{}, WithMember(sms, "recipient", "  "), "Enter recipient and message first."},
      {{}, WithMember(email, "message", "\t"), "Enter recipient and message first."},
      {{}, {{"channel", "fax"}, {"message", "Hi"}}, "Enter recipient and message first."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.error);
    SCOPED_TRACE(c.settings.dump());
    TTempDir dir;  // a fresh settings file for each case
    TZevaroManager manager("zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir.Path().string(), 19027);
    if (c.settings.is_object()) SaveIntegrationSettings(manager, c.settings);
    Providers().Reset();
    const TMessagingReply reply = SendMessage(manager, c.request);
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.body, TJson({{"ok", false}, {"error", c.error}}));
    EXPECT_TRUE(Providers().Received().empty());
  }
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MessagingProvidersTest, SecretsSealedInTheSettingsFileGoToTheProviderInClear) {
  SaveSettings({{"smsProvider", "clicksend"},
                {"smsProviderConfig", {{"username", "cs_user"}, {"apiKey", "cs_sealed_key_77"}}},
                {"emailProvider", "postmark"},
                {"emailProviderConfig", WithMember(kMailFrom, "apiKey", "pm_sealed_token_88")}});
  const std::string file = FileText(Manager().IntegrationsPath());
  ASSERT_EQ(file.find("cs_sealed_key_77"), std::string::npos);
  ASSERT_EQ(file.find("pm_sealed_token_88"), std::string::npos);

  EXPECT_EQ(SendMessage(Manager(), {{"recipient", "0712345678"}, {"message", "Hi"}}).status, 200);
  EXPECT_EQ(SendMessage(Manager(), {{"channel", "email"}, {"recipient", "a@b.example"}, {"message", "Hi"}}).status,
            200);
  const std::vector<TReceivedRequest> received = Providers().Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].Header("Authorization"), BasicAuthorization("cs_user", "cs_sealed_key_77").substr(15));
  EXPECT_EQ(received[1].Header("X-Postmark-Server-Token"), "pm_sealed_token_88");
}

TEST(BasicAuthorization, IsOneLineOfStandardBase64) {
  EXPECT_EQ(BasicAuthorization("AC123", "tok456"), "Authorization: Basic QUMxMjM6dG9rNDU2");
  EXPECT_EQ(BasicAuthorization("", ""), "Authorization: Basic Og==");
  // Long enough that a line-wrapping encoder would break it.
  const std::string line = BasicAuthorization(std::string(80, 'u'), std::string(80, 'p'));
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(line.size(), std::string("Authorization: Basic ").size() + 4 * ((161 + 2) / 3));
}

}  // namespace
