// The SMS log ("zevaro_sms_log.json"): one entry per MSpace or modem send, newest first, the last 50 kept.
// The info document shows it.
#pragma once

#include <cstddef>
#include <string>

class TZevaroManager;

inline constexpr std::size_t kSmsLogLimit = 50;

// Adds {createdAt, channel, recipients, status, summary} at the front under the manager's Lock; a missing or
// damaged file starts a fresh log. Throws std::runtime_error when the file cannot be written.
void AppendSmsLog(TZevaroManager& manager, const std::string& channel, const std::string& status,
                  const std::string& summary, int recipients);

// AppendSmsLog for a send that has already happened: a log that cannot be written is reported on stderr and
// does not turn the send's answer into a failure, which would have the desk send the message again.
void RecordSmsSend(TZevaroManager& manager, const std::string& channel, const std::string& status,
                   const std::string& summary, int recipients);
