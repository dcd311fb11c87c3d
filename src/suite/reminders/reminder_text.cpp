/*
 * Fills a template by copying plain text up to each brace, looking the enclosed name up among the
 * member's details, and carrying on after the closing brace.
 */
#include "suite/reminders/reminder_text.h"

#include <optional>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// No value means an unknown name, which is not the same as an empty value: an empty plan turns
// "{plan}" into nothing, while "{Plan}" stays in the text.
std::optional<std::string> FieldValue(std::string_view name, const TReminderFields& fields) {
  if (name == "firstName") return FirstName(fields.full_name);
  if (name == "plan") return fields.plan_name;
  if (name == "expiryDate") return fields.expiry_date;
  if (name == "daysLeft") return std::to_string(fields.days_left);
  return std::nullopt;
}

}  // namespace

std::string FirstName(std::string_view full_name) {
  std::size_t start = 0;
  while (start < full_name.size() && IsBlank(full_name[start])) ++start;
  std::size_t end = start;
  while (end < full_name.size() && !IsBlank(full_name[end])) ++end;
  return std::string(full_name.substr(start, end - start));
}

std::string RenderReminderText(std::string_view text_template, const TReminderFields& fields) {
  std::string text;
  text.reserve(text_template.size() + 32);
  std::size_t at = 0;
  while (at < text_template.size()) {
    const std::size_t open = text_template.find('{', at);
    if (open == std::string_view::npos) break;
    // The nearest closing brace, unless another opening brace comes first: "{{plan}" keeps its first brace.
    const std::size_t close = text_template.find_first_of("{}", open + 1);
    // Nothing has been copied yet in this round, so the append after the loop still writes the
    // lone brace and all that follows it.
    if (close == std::string_view::npos) break;
    text.append(text_template.substr(at, open - at));
    if (text_template[close] == '{') {
      // For "{{plan}" the first round writes "{" and moves to position 1; the second finds the
      // braces at 1 and 6 and looks up "plan".
      text.push_back('{');
      at = open + 1;
      continue;
    }
    const std::optional<std::string> value = FieldValue(text_template.substr(open + 1, close - open - 1), fields);
    if (value) {
      text += *value;
    } else {
      text.append(text_template.substr(open, close - open + 1));
    }
    at = close + 1;
  }
  // When the template ends in a field, at equals its size and substr gives an empty text.
  text.append(text_template.substr(at));
  return text;
}
