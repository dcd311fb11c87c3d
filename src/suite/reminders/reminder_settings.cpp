/*
 * Keeps the reminder settings in a JSON file in the manager's data folder and checks them on two
 * paths. Loading is lenient and replaces unusable values with defaults, while a requested change
 * is strict and stops at the first bad value with a message to show. Both paths trim the texts and
 * use the same channel and time checks, so a value accepted on a save is also accepted on the next
 * load. A change goes from load, through the strict check, to save.
 */
#include "suite/reminders/reminder_settings.h"

#include <algorithm>
#include <mutex>

#include "common/text.h"
#include "suite/services/json_fields.h"
#include "suite/services/zevaro_manager.h"

namespace {

std::filesystem::path SettingsPath(const TZevaroManager& manager) {
  return manager.DataFolder() / "zevaro_reminders.json";
}

// The match is exact, so callers trim and lower-case the text first.
bool IsReminderChannel(const std::string& channel) {
  return std::ranges::any_of(kReminderChannels, [&](const char* known) { return channel == known; });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The length test comes first so that the fixed positions exist. "9:00" is refused for its four
// characters; the schedule compares these texts as strings, and that gives time order only with
// two-digit hours.
bool IsReminderSendTime(const std::string& text) {
  if (text.size() != 5 || text[2] != ':') return false;
  if (!IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[3]) || !IsDigit(text[4])) return false;
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
  return hours < 24 && minutes < 60;
}

TReminderSettings LoadReminderSettings(TZevaroManager& manager) {
  TReminderSettings settings;
  std::optional<TJson> stored;
  {
    // The lock covers only the reading of the file. It is recursive, so a caller that already
    // holds it for a load and save can call this.
    const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
    stored = LoadJsonObjectFile(SettingsPath(manager));
  }
  if (!stored) return settings;
  // A value edited by hand into something unusable reads as its default rather than stopping the reminders.
  settings.enabled = FlagMember(*stored, "enabled", settings.enabled);
  const std::string channel = AsciiLower(Trim(TextMember(*stored, "channel")));
  if (IsReminderChannel(channel)) settings.channel = channel;
  const std::string text_template = Trim(TextMember(*stored, "template"));
  if (!text_template.empty()) settings.text_template = text_template;
  const std::string send_time = Trim(TextMember(*stored, "sendTime"));
  if (IsReminderSendTime(send_time)) settings.send_time = send_time;
  settings.last_run_date = Trim(TextMember(*stored, "lastRunDate"));
  return settings;
}

void SaveReminderSettings(TZevaroManager& manager, const TReminderSettings& settings) {
  TJson file = ReminderSettingsJson(settings);
  // ReminderSettingsJson leaves the run date out, so it is added here. Without it the next load
  // would find no date, and the schedule would take today's run as still to be done.
  file["lastRunDate"] = settings.last_run_date;
  SaveJsonFile(SettingsPath(manager), file);
}

// Members are applied one after another, so a bad "sendTime" is refused after "enabled", "channel"
// and "template" may already have changed in settings. Save the result only when the returned text
// is empty.
std::string ApplyReminderSettingsBody(const TJson& body, TReminderSettings& settings) {
  if (const TJson* enabled = FindMember(body, "enabled")) {
    if (!enabled->is_boolean()) return "Choose whether reminders are sent: true or false.";
    settings.enabled = enabled->get<bool>();
  }
  if (FindMember(body, "channel") != nullptr) {
    const std::string channel = AsciiLower(Trim(TextMember(body, "channel")));
    if (!IsReminderChannel(channel)) return "Choose SMS, the GSM modem or WhatsApp for reminders.";
    settings.channel = channel;
  }
  if (FindMember(body, "template") != nullptr) {
    const std::string text_template = Trim(TextMember(body, "template"));
    if (text_template.empty()) return "Enter the reminder message.";
    if (text_template.size() > kLongestReminderTemplate) {
      return "The reminder message is too long: at most " + std::to_string(kLongestReminderTemplate) +
             " characters.";
    }
    settings.text_template = text_template;
  }
  if (FindMember(body, "sendTime") != nullptr) {
    const std::string send_time = Trim(TextMember(body, "sendTime"));
    if (!IsReminderSendTime(send_time)) return "Enter the send time as HH:MM, from 00:00 to 23:59.";
    settings.send_time = send_time;
  }
  return "";
}

TJson ReminderSettingsJson(const TReminderSettings& settings) {
  TJson json = TJson::object();
  json["enabled"] = settings.enabled;
  json["channel"] = settings.channel;
  json["template"] = settings.text_template;
  json["sendTime"] = settings.send_time;
  return json;
}
