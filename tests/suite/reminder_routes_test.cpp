// The renewal reminder routes over HTTP, against the real server, its club database and the provider
// stand-ins: the settings form, the preview, "send reminders now" and who may use them.
#include <string>

#include "fake_providers.h"
#include "reminder_members.h"
#include "store/clock.h"
#include "suite_server_fixture.h"

namespace {

class ReminderRoutesTest : public SuiteServerTest {
 protected:
  void SetUp() override {
    SuiteServerTest::SetUp();
    TFakeProviders::Instance().Reset({200, R"({"message":[{"status":111}]})"});
  }
};

TEST_F(ReminderRoutesTest, TheSettingsFormRefusesUnusableValuesAndKeepsTheRest) {
  // Before the send time saved below: switched on after it, the reminders would mark today as done.
  TClubClock::Freeze({2025, 6, 10, 6, 0, 0});
  struct TCase {
    const char* body;
    const char* error;
  };
  const TCase cases[] = {
      {R"({"enabled":true,"channel":"fax"})", "Choose SMS, the GSM modem or WhatsApp for reminders."},
      {R"({"enabled":true,"sendTime":"25:00"})", "Enter the send time as HH:MM, from 00:00 to 23:59."},
      {R"({"enabled":true,"template":""})", "Enter the reminder message."},
  };
  // Each body asks for enabled true along with one unusable value, so the read after the loop
  // would show true if a save stored its fields before checking them all.
  for (const TCase& c : cases) {
    const TCallReply reply = Call("POST", "/api/zevaro/reminders/settings", c.body);
    EXPECT_EQ(reply.status, 422) << c.body;
    EXPECT_EQ(reply.Json(), TJson({{"ok", false}, {"error", c.error}})) << c.body;
  }
  EXPECT_EQ(Call("GET", "/api/zevaro/reminders").Json()["settings"]["enabled"], false) << "nothing of a refused save";

  const TJson saved = Post("/api/zevaro/reminders/settings",
                           {{"enabled", true}, {"channel", "modem"}, {"template", "Hi {firstName}"},
                            {"sendTime", "07:15"}});
  const TJson expected = {{"enabled", true}, {"channel", "modem"}, {"template", "Hi {firstName}"},
                          {"sendTime", "07:15"}};
  EXPECT_EQ(saved["settings"], expected);
  const TJson shown = Call("GET", "/api/zevaro/reminders").Json();
  EXPECT_EQ(shown["settings"], expected);
  EXPECT_EQ(shown["channels"], TJson({"sms", "modem", "whatsapp"}));
  // The clock stands at 06:00 and the send time is 07:15, so today's round is still ahead and no
  // run date is set.
  EXPECT_EQ(shown["lastRunDate"], "");
  EXPECT_EQ(shown["log"], TJson::array());
  TClubClock::Release();
}

TEST_F(ReminderRoutesTest, SendNowSendsWhatThePreviewShowedOnce) {
  TReminderClub club(Db());
  club.Member("Amina Wanjiru", "0711000001", 2);
  // Expires in 40 days, outside the reminder window, so the preview is expected to list Amina
  // alone.
  club.Member("Carol Njeri", "0711000003", 40);
  Post("/api/zevaro/integrations", {{"mspaceApiKey", "ms_key"}, {"mspaceUsername", "gym"}, {"mspaceSenderId", "ZEVARO"}});
  // Sets the template alone; the channel keeps its default, which the preview reports as sms.
  Post("/api/zevaro/reminders/settings", {{"template", "Hi {firstName}, {plan} ends in {daysLeft} days"}});

  const TJson preview = Call("GET", "/api/zevaro/reminders/preview").Json();
  ASSERT_EQ(preview["due"].size(), 1u) << preview.dump();
  EXPECT_EQ(preview["channel"], "sms");
  EXPECT_EQ(preview["due"][0]["name"], "Amina Wanjiru");
  EXPECT_EQ(preview["due"][0]["phone"], "0711000001");
  EXPECT_EQ(preview["due"][0]["daysLeft"], 2);
  EXPECT_EQ(preview["due"][0]["kind"], "before");
  // The template is filled per member: {firstName} gives Amina from the full name, {plan} the
  // plan's name and {daysLeft} the 2 days set above. The send below has to deliver this same text.
  EXPECT_EQ(preview["due"][0]["message"], "Hi Amina, Monthly ends in 2 days");
  EXPECT_TRUE(TFakeProviders::Instance().Received().empty()) << "a preview sends nothing";

  // Sending does not wait for the club to turn the daily reminders on: the button is its own choice.
  const TJson sent = Post("/api/zevaro/reminders/send-now", TJson::object());
  EXPECT_EQ(sent["sent"], 1);
  EXPECT_EQ(sent["failed"], 0);
  ASSERT_EQ(TFakeProviders::Instance().Received().size(), 1u);
  EXPECT_EQ(TJson::parse(TFakeProviders::Instance().Received()[0].body)["message"],
            "Hi Amina, Monthly ends in 2 days");

  // The first send was recorded, so Amina is no longer due for this expiry date: the second press
  // sends nothing, the provider's count stays at 1 and the preview becomes empty.
  EXPECT_EQ(Post("/api/zevaro/reminders/send-now", TJson::object())["sent"], 0);
  EXPECT_EQ(TFakeProviders::Instance().Received().size(), 1u);
  EXPECT_EQ(Call("GET", "/api/zevaro/reminders/preview").Json()["due"], TJson::array());
  const TJson log = Call("GET", "/api/zevaro/reminders").Json()["log"];
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["memberName"], "Amina Wanjiru");
  EXPECT_EQ(log[0]["status"], "sent");
}

TEST_F(ReminderRoutesTest, AnyoneSignedInMaySeeWhoIsDueButOnlyTheSettingsRightSends) {
  TurnOnWithStaff();
  const std::string cashier = SignIn("desk.amy", "2222");
  const std::string owner = SignIn("admin", kAdminPin);
  // The session token travels in the query string, so one test can act as the cashier, as the
  // owner and, by leaving it out, as somebody signed out.
  const std::string as_cashier = "?_zvr_tok=" + cashier;
  EXPECT_EQ(Call("GET", "/api/zevaro/reminders" + as_cashier).status, 200);
  EXPECT_EQ(Call("GET", "/api/zevaro/reminders/preview" + as_cashier).status, 200);
  EXPECT_FALSE(Call("POST", "/api/zevaro/reminders/settings" + as_cashier, R"({"enabled":true})").PassedGate());
  EXPECT_FALSE(Call("POST", "/api/zevaro/reminders/send-now" + as_cashier, "{}").PassedGate());
  EXPECT_FALSE(Call("GET", "/api/zevaro/reminders/preview").PassedGate()) << "signed out";
  EXPECT_EQ(Call("POST", "/api/zevaro/reminders/settings?_zvr_tok=" + owner, R"({"enabled":true})").status, 200);
  // This test registers no member, so the 200 does not depend on anything being sent.
  EXPECT_EQ(Call("POST", "/api/zevaro/reminders/send-now?_zvr_tok=" + owner, "{}").status, 200);
}

}  // namespace
