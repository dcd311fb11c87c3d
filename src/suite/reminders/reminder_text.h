// The text of a renewal reminder: the club's template with the member's details put in.
#pragma once

#include <string>
#include <string_view>

// What a reminder may tell the member.
struct TReminderFields {
  std::string full_name;
  std::string plan_name;
  std::string expiry_date;  // as the store keeps it, "yyyy-mm-dd"
  int days_left = 0;        // negative once the membership has ended
};

// The first word of the name (split at blanks and tabs); empty for a blank name.
std::string FirstName(std::string_view full_name);

// The template with each "{firstName}", "{plan}", "{expiryDate}" and "{daysLeft}" replaced. Any other text in
// braces, a lone brace and the letter case of the template stay as written. One pass from left to right:
// a value that itself reads like a field (a name typed as "{plan}") is sent as it is, never filled in again.
std::string RenderReminderText(std::string_view text_template, const TReminderFields& fields);
