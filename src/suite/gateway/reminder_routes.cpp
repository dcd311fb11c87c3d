/*
 * Turns requests about renewal reminders into calls on the reminder services and their results
 * into JSON. Each handler loads the settings afresh, so nothing is kept here between requests. The
 * preview and the sending build their list with the same ListDueReminders call, but only the
 * sending passes it on to SendReminders. Two locks matter: a settings save holds the manager's
 * Lock from load to save, and a sending holds the reminder run mutex to its end. The club database
 * has a lock of its own, held here just while rows are read.
 */
#include "suite/gateway/reminder_routes.h"

#include <iostream>
#include <mutex>
#include <stdexcept>

#include "store/clock.h"
#include "store/gym_fit_db.h"
#include "suite/gateway/route_io.h"
#include "suite/reminders/reminder_run.h"
#include "suite/reminders/reminder_schedule.h"
#include "suite/reminders/reminder_settings.h"
#include "suite/services/zevaro_manager.h"

namespace {

constexpr int kShownLogEntries = 100;

TJson DueJson(const TReminderToSend& reminder) {
  const TRenewalReminderDue& member = reminder.member;
  TJson json = TJson::object();
  json["memberId"] = member.member_id;
  json["memberNo"] = member.member_no;
  json["name"] = member.full_name;
  json["phone"] = member.phone;
  json["plan"] = member.plan_name;
  json["expiryDate"] = member.expiry_date;
  json["daysLeft"] = member.days_left;
  json["kind"] = RenewalReminderKindWord(member.kind);
  // The wording was already made by ListDueReminders, the call that feeds a sending as well, so
  // nothing is composed here.
  json["message"] = reminder.message;
  return json;
}

TJson LogEntryJson(const TRenewalReminderLogEntry& entry) {
  TJson json = TJson::object();
  json["id"] = entry.id;
  json["memberNo"] = entry.member_no;
  json["memberName"] = entry.member_name;
  json["expiryDate"] = entry.expiry_date;
  json["kind"] = RenewalReminderKindWord(entry.kind);
  json["sentAt"] = entry.sent_at;
  json["channel"] = entry.channel;
  json["status"] = RenewalReminderStatusWord(entry.status);
  json["detail"] = entry.detail;
  return json;
}

TJson OutcomeJson(const TReminderOutcome& outcome) {
  TJson json = TJson::object();
  json["memberNo"] = outcome.member.member_no;
  json["name"] = outcome.member.full_name;
  json["status"] = outcome.sent ? "sent" : "failed";
  json["detail"] = outcome.detail;
  return json;
}

TJson ChannelList() {
  TJson channels = TJson::array();
  for (const char* channel : kReminderChannels) channels.push_back(channel);
  return channels;
}

// For the two handlers that cannot work without a due list; HandleReminders instead answers 200
// with whatever it has.
void AnswerNoClubDatabase(TSuiteReply& reply, const std::string& error) {
  SetJsonReply(reply, 503, ErrorEnvelope(error));
}

}  // namespace

void HandleReminders(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  const TReminderSettings settings = LoadReminderSettings(manager);
  TJson body = TJson::object();
  body["ok"] = true;
  body["settings"] = ReminderSettingsJson(settings);
  body["channels"] = ChannelList();
  body["lastRunDate"] = settings.last_run_date;
  TJson log = TJson::array();
  // Without a live club database the reply still succeeds: "log" stays an empty array and
  // "alertDays" is left out, so a reader must allow for the missing key.
  if (const TLiveClubDatabase* club = manager.LiveClubDatabase()) {
    std::vector<TRenewalReminderLogEntry> entries;
    TGymSettings club_settings;
    {
      // Both reads happen under one hold of the lock, and the rows are copied into local
      // variables, so the JSON is built after the lock is released and does not hold up other
      // users of the store.
      const std::lock_guard<std::mutex> hold(club->lock);
      club->store.RenewalReminderLog(kShownLogEntries, entries);
      club->store.GetSettings(club_settings);
    }
    body["alertDays"] = TGymFitDB::AlertWindowDays(club_settings);
    for (const TRenewalReminderLogEntry& entry : entries) log.push_back(LogEntryJson(entry));
  }
  body["log"] = std::move(log);
  SetJsonReply(reply, 200, body);
}

void HandleReminderPreview(TZevaroManager& manager, const TSuiteRequest&, TSuiteReply& reply) {
  const TReminderSettings settings = LoadReminderSettings(manager);
  std::vector<TReminderToSend> due;
  std::string error;
  if (!ListDueReminders(manager, TClubClock::Today(), settings, due, error)) return AnswerNoClubDatabase(reply, error);
  TJson body = TJson::object();
  body["ok"] = true;
  body["date"] = TGymFitDB::DateStr(TClubClock::Today());
  body["channel"] = settings.channel;
  TJson list = TJson::array();
  for (const TReminderToSend& reminder : due) list.push_back(DueJson(reminder));
  body["due"] = std::move(list);
  SetJsonReply(reply, 200, body);
}

void HandleReminderSettingsSave(TZevaroManager& manager, const TJson& body, TSuiteReply& reply) {
  // Held over load, change and save together; otherwise two saves at once could both start from
  // the same old settings and the later one would undo the earlier.
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TReminderSettings settings = LoadReminderSettings(manager);
  // Noted before ApplyReminderSettingsBody changes the settings in place, since the switch from
  // off to on can no longer be seen afterwards.
  const bool was_enabled = settings.enabled;
  const std::string error = ApplyReminderSettingsBody(body, settings);
  // Only the local copy has been changed so far, so a rejected body leaves the stored settings as
  // they were.
  if (!error.empty()) return SetJsonReply(reply, 422, ErrorEnvelope(error));
  // Applies only when reminders go from off to on. Saving other settings while they are already on
  // does not reset the first run.
  if (settings.enabled && !was_enabled) FirstRunAtNextSendTime(settings);
  try {
    SaveReminderSettings(manager, settings);
  } catch (const std::runtime_error& failure) {
    std::cerr << "zevaro-fit: saving the reminder settings: " << failure.what() << std::endl;
    return SetJsonReply(reply, 500, ErrorEnvelope("The reminder settings could not be saved."));
  }
  TJson answer = TJson::object();
  answer["ok"] = true;
  answer["settings"] = ReminderSettingsJson(settings);
  SetJsonReply(reply, 200, answer);
}

void HandleReminderSendNow(TZevaroManager& manager, const TJson&, TSuiteReply& reply) {
  // Tries the mutex instead of waiting, so a second press gets 409 at once rather than queueing a
  // second sending. The lock is kept until the handler returns, which covers both making the list
  // and sending it.
  const std::unique_lock<std::mutex> run(ReminderRunMutex(), std::try_to_lock);
  if (!run.owns_lock()) {
    return SetJsonReply(reply, 409, ErrorEnvelope("Reminders are being sent already; try again in a moment."));
  }
  // The list is made again here rather than taken from the preview, so that a member who renewed or was
  // reminded since the preview is left out.
  const TReminderSettings settings = LoadReminderSettings(manager);
  std::vector<TReminderToSend> due;
  std::string error;
  if (!ListDueReminders(manager, TClubClock::Today(), settings, due, error)) return AnswerNoClubDatabase(reply, error);
  const TReminderRunSummary summary = SendReminders(manager, settings, due);
  TJson body = TJson::object();
  // Means that the run took place, not that each message went out: with 3 sent and 2 failed the
  // reply is still 200 with "ok" true, and "results" tells which members failed and why.
  body["ok"] = true;
  body["sent"] = summary.sent;
  body["failed"] = summary.failed;
  TJson results = TJson::array();
  for (const TReminderOutcome& outcome : summary.outcomes) results.push_back(OutcomeJson(outcome));
  body["results"] = std::move(results);
  SetJsonReply(reply, 200, body);
}
