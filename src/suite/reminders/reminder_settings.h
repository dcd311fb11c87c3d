// The renewal reminder settings, "zevaro_reminders.json": whether the program sends them by itself, on which
// channel, with which text, at what time of day, and the last day the daily run went. The file holds no
// secret; the channels' accounts stay in the integration settings.
#pragma once

#include <string>

#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr const char* kReminderChannels[] = {"sms", "modem", "whatsapp"};
// Long enough for three SMS parts; a reminder is a short note, not a newsletter.
inline constexpr std::size_t kLongestReminderTemplate = 459;

struct TReminderSettings {
  bool enabled = false;  // the club opts in
  std::string channel = "sms";
  std::string text_template =
      "Hi {firstName}, your {plan} membership ends on {expiryDate}. Renew at the front desk to keep training.";
  std::string send_time = "09:00";  // "HH:MM", local time
  std::string last_run_date;        // "yyyy-mm-dd" of the last daily run, "" before the first
};

// The stored settings, each missing or unusable value read as its default. Takes the manager's lock.
TReminderSettings LoadReminderSettings(TZevaroManager& manager);
// Writes the whole file. Hold the manager's lock from the load to the save. Throws std::runtime_error when
// the file cannot be written.
void SaveReminderSettings(TZevaroManager& manager, const TReminderSettings& settings);

// The settings a save asks for: the body's "enabled", "channel", "template" and "sendTime", each absent one
// kept from current. Returns the message to show when a value is unusable ("" when all are fine).
std::string ApplyReminderSettingsBody(const TJson& body, TReminderSettings& settings);

// The settings as the routes show them: enabled, channel, template, sendTime.
TJson ReminderSettingsJson(const TReminderSettings& settings);

// True for "HH:MM" with HH 00-23 and MM 00-59.
bool IsReminderSendTime(const std::string& text);
