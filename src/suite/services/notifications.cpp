#include "suite/services/notifications.h"

#include <exception>
#include <iostream>
#include <mutex>
#include <vector>

#include "common/text.h"
#include "suite/services/json_data_file.h"
#include "suite/services/local_time.h"
#include "suite/services/zevaro_manager.h"

void AppendNotification(TZevaroManager& manager, const std::string& title, const std::string& body,
                        const std::string& kind) {
  TJson entry = TJson::object();
  entry["createdAt"] = LocalTimestampNow();
  entry["title"] = title.empty() ? manager.AppName() : title;
  entry["body"] = body;
  entry["kind"] = kind;

  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  TJson log = LoadJsonArrayFile(manager.NotificationsPath());
  log.insert(log.begin(), std::move(entry));
  while (log.size() > kNotificationLogLimit) log.erase(log.end() - 1);
  SaveJsonFile(manager.NotificationsPath(), log, TDataFileAccess::OwnerOnly);
}

// Read straight from the settings file: the flag is no secret, so it needs none of the settings' decoding.
bool DesktopNotificationsEnabled(TZevaroManager& manager) {
  std::lock_guard<std::recursive_mutex> guard(manager.Lock());
  const auto settings = LoadJsonObjectFile(manager.IntegrationsPath());
  if (!settings) return true;
  const auto found = settings->find("notificationsEnabled");
  return found == settings->end() || !found->is_boolean() || found->get<bool>();
}

bool Notify(TZevaroManager& manager, const std::string& title, const std::string& body, bool force,
            const std::string& kind) {
  std::string shown_title = Trim(title);
  const std::string shown_body = Trim(body);
  if (shown_title.empty()) shown_title = manager.AppName();
  if (shown_body.empty()) return false;

  const bool enabled = DesktopNotificationsEnabled(manager);
  // Background work (updates, backups) reports through here; a log that cannot be written must not end
  // that work, nor keep the notice off the desktop.
  try {
    AppendNotification(manager, shown_title, shown_body, kind);
  } catch (const std::exception& error) {
    std::cerr << "[suite] notification log: " << error.what() << std::endl;
  }
  if (!force && !enabled) return false;

  // An argument vector, so quotes and apostrophes reach the desktop as typed; "--" keeps a title that starts
  // with "-" from being read as an option. Run outside the Lock: the desktop may be slow to answer.
  const std::vector<std::string> arguments{"--app-name=" + manager.AppName(), "--", shown_title, shown_body};
  std::string output;
  return manager.RunProcess(kDesktopNotifier, arguments, output, kDesktopNotifierTimeLimitMs);
}
