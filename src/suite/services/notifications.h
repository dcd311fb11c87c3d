// Notices to the user: every one goes into the alert list the interface shows (the newest 25 are kept), and
// onto the desktop through notify-send unless the user has turned desktop notifications off.
#pragma once

#include <cstddef>
#include <string>

class TZevaroManager;

inline constexpr std::size_t kNotificationLogLimit = 25;
// The program that shows a notice on the desktop, looked up on PATH, and how long it may take.
inline constexpr const char* kDesktopNotifier = "notify-send";
inline constexpr int kDesktopNotifierTimeLimitMs = 4500;

// Puts the notice first in the alert list and drops the oldest beyond the limit. An empty title is logged as
// the program's name.
void AppendNotification(TZevaroManager& manager, const std::string& title, const std::string& body,
                        const std::string& kind);

// Logs the notice and, when desktop notifications are on or force is set, shows it on the desktop. True
// when the desktop showed it. A notice without a body is neither logged nor shown. Never throws: a log that
// cannot be written is reported on standard error.
bool Notify(TZevaroManager& manager, const std::string& title, const std::string& body, bool force,
            const std::string& kind);

// The "notificationsEnabled" setting of the integration settings; on unless stored as false.
bool DesktopNotificationsEnabled(TZevaroManager& manager);
