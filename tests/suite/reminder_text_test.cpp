// The renewal reminder's text: the template's fields filled in and everything else kept as written.
#include <gtest/gtest.h>

#include "suite/reminders/reminder_text.h"

namespace {

// In order: full name, plan, expiry date and days left. The template's first name is cut from the
// full name.
const TReminderFields kAmina{"Amina Wanjiru Njeri", "Monthly Gold", "2025-06-15", 5};

TEST(ReminderText, FieldsAreFilledInAndEverythingElseStaysAsWritten) {
  struct TCase {
    const char* text_template;
    const char* expected;
  };
  // An opening brace followed by another before any closing one is plain text: in "{a{plan}" only
  // the inner pair is a field. The escaped bytes are a dash in UTF-8, which has to pass through
  // unbroken.
  const TCase cases[] = {
      {"Hi {firstName}, your {plan} ends on {expiryDate} ({daysLeft} days left).",
       "Hi Amina, your Monthly Gold ends on 2025-06-15 (5 days left)."},
      {"{firstName}{firstName}", "AminaAmina"},
      {"", ""},
      {"No fields at all", "No fields at all"},
      // Unknown fields, other letter cases and blanks inside the braces are not fields.
      {"{lastName} {FirstName} { plan } {} {daysleft}", "{lastName} {FirstName} { plan } {} {daysleft}"},
      // Lone and doubled braces.
      {"Renew {soon", "Renew {soon"},
      {"Renew } now {plan", "Renew } now {plan"},
      {"{{plan}}", "{Monthly Gold}"},
      {"{a{plan}", "{aMonthly Gold"},
      {"Kwaheri {firstName} \xE2\x80\x94 {plan}", "Kwaheri Amina \xE2\x80\x94 Monthly Gold"},
  };
  for (const TCase& c : cases) EXPECT_EQ(RenderReminderText(c.text_template, kAmina), c.expected) << c.text_template;
}

TEST(ReminderText, AValueIsNeverReadAsAField) {
  // Each text value spells a field. Replacing field after field over the whole text would turn
  // "{firstName}" into "{plan}" and then into "{daysLeft}", so filled-in text must not be scanned
  // again.
  const TReminderFields tricky{"{plan} Otieno", "{daysLeft}", "{expiryDate}", -1};
  EXPECT_EQ(RenderReminderText("{firstName}|{plan}|{expiryDate}|{daysLeft}", tricky),
            "{plan}|{daysLeft}|{expiryDate}|-1");
}

TEST(ReminderText, TheFirstNameIsTheFirstWordOfTheFullName) {
  struct TCase {
    const char* full_name;
    const char* expected;
  };
  // Leading blanks are skipped and a tab ends the word as a space does, while a hyphen or a
  // non-ASCII letter does not.
  const TCase cases[] = {
      {"Amina Njeri", "Amina"},
      {"  Brian\tOtieno ", "Brian"},
      {"Cher", "Cher"},
      {"", ""},
      {"   ", ""},
      {"Zoë-Anne Kamau", "Zoë-Anne"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FirstName(c.full_name), c.expected) << '"' << c.full_name << '"';
}

}  // namespace
