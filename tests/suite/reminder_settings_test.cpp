// The reminder settings: what a save accepts, and how a file edited by hand reads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "suite/reminders/reminder_settings.h"
#include "suite/services/zevaro_manager.h"
#include "support/temp_dir.h"

namespace {

// Settings are built afresh for each row, so the "sms" and "09:00" expected beside an error are
// the defaults and show that the refused value was not stored. The empty object is accepted and
// changes nothing.
TEST(ReminderSettingsBody, EachValueIsCheckedAndAnAbsentOneKept) {
  struct TCase {
    const char* body;
    const char* error;  // "" when the save is fine
    const char* channel;
    const char* send_time;
  };
  // The channel is trimmed and lower-cased before it is stored: " MODEM " comes back as "modem". A
  // time needs two digits on each side of the colon, so "9:00" is refused while "00:00" and
  // "23:59" are the accepted ends. A null template is refused as an empty one, not skipped as an
  // absent key.
  const TCase cases[] = {
      {R"({})", "", "sms", "09:00"},
      {R"({"channel":" MODEM ","sendTime":"23:59"})", "", "modem", "23:59"},
      {R"({"channel":"whatsapp","sendTime":"00:00"})", "", "whatsapp", "00:00"},
      {R"({"channel":"email"})", "Choose SMS, the GSM modem or WhatsApp for reminders.", "sms", "09:00"},
      {R"({"channel":7})", "Choose SMS, the GSM modem or WhatsApp for reminders.", "sms", "09:00"},
      {R"({"sendTime":"25:00"})", "Enter the send time as HH:MM, from 00:00 to 23:59.", "sms", "09:00"},
      {R"({"sendTime":"9:00"})", "Enter the send time as HH:MM, from 00:00 to 23:59.", "sms", "09:00"},
      {R"({"sendTime":"09:60"})", "Enter the send time as HH:MM, from 00:00 to 23:59.", "sms", "09:00"},
      {R"({"sendTime":"0a:00"})", "Enter the send time as HH:MM, from 00:00 to 23:59.", "sms", "09:00"},
      {R"({"template":"   "})", "Enter the reminder message.", "sms", "09:00"},
      {R"({"template":null})", "Enter the reminder message.", "sms", "09:00"},
      {R"({"enabled":"yes"})", "Choose whether reminders are sent: true or false.", "sms", "09:00"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.body);
    TReminderSettings settings;
    EXPECT_EQ(ApplyReminderSettingsBody(TJson::parse(c.body), settings), c.error);
    EXPECT_EQ(settings.channel, c.channel);
    EXPECT_EQ(settings.send_time, c.send_time);
  }
}

TEST(ReminderSettingsBody, ATemplateLongerThanThreeTextPartsIsRefused) {
  TReminderSettings settings;
  // The length comes from the constant while the message expected below spells out 459, three
  // linked SMS parts of 153 characters, so a change of the limit has to be made in both places.
  TJson body = {{"template", std::string(kLongestReminderTemplate, 'x')}};
  EXPECT_EQ(ApplyReminderSettingsBody(body, settings), "");
  body["template"] = std::string(kLongestReminderTemplate + 1, 'x');
  EXPECT_EQ(ApplyReminderSettingsBody(body, settings), "The reminder message is too long: at most 459 characters.");
  EXPECT_EQ(settings.text_template.size(), kLongestReminderTemplate) << "a refused value leaves the last good one";
}

TEST(ReminderSettingsFile, SavedValuesComeBackAndUnusableOnesReadAsDefaults) {
  TTempDir dir;
  TZevaroManager manager("zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir.Path().string(), 19027);
  TReminderSettings saved;
  saved.enabled = true;
  saved.channel = "modem";
  // The quotes need escaping in JSON, so this text checks that loading undoes what saving did to
  // it.
  saved.text_template = "Hello {firstName} \"quoted\" & more";
  saved.send_time = "18:30";
  saved.last_run_date = "2025-06-10";
  SaveReminderSettings(manager, saved);
  TReminderSettings loaded = LoadReminderSettings(manager);
  EXPECT_TRUE(loaded.enabled);
  EXPECT_EQ(loaded.channel, "modem");
  EXPECT_EQ(loaded.text_template, saved.text_template);
  EXPECT_EQ(loaded.send_time, "18:30");
  EXPECT_EQ(loaded.last_run_date, "2025-06-10");

  // Opening the stream truncates the saved file, and the temporary is closed at the end of the
  // statement, before the load reads it.
  std::ofstream(manager.DataFolder() / "zevaro_reminders.json")
      << R"({"enabled":"true","channel":"pigeon","template":"","sendTime":"7pm"})";
  loaded = LoadReminderSettings(manager);
  // Comparing with a default-constructed object keeps these checks right when a default is
  // changed.
  const TReminderSettings defaults;
  EXPECT_FALSE(loaded.enabled) << "only a real true turns the reminders on";
  EXPECT_EQ(loaded.channel, defaults.channel);
  EXPECT_EQ(loaded.text_template, defaults.text_template);
  EXPECT_EQ(loaded.send_time, defaults.send_time);
}

}  // namespace
