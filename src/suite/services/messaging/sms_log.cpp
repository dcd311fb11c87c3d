/*
 * Keeps the short history of SMS sends by rewriting the whole file for each new entry.
 */
#include "suite/services/messaging/sms_log.h"

#include <exception>
#include <iostream>
#include <mutex>

#include "suite/services/json_data_file.h"
#include "suite/services/local_time.h"
#include "suite/services/zevaro_manager.h"

void AppendSmsLog(TZevaroManager& manager, const std::string& channel, const std::string& status,
                  const std::string& summary, int recipients) {
  TJson entry = TJson::object();
  entry["createdAt"] = LocalTimestampNow();
  entry["channel"] = channel;
  entry["recipients"] = recipients;
  entry["status"] = status;
  entry["summary"] = summary;

  // Held from loading to saving; otherwise two sends could load the same list and the later save
  // would drop the other's entry.
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TJson log = LoadJsonArrayFile(manager.SmsLogPath());
  // Inserting at the front keeps the newest first, so the trimming below removes the oldest from
  // the end.
  log.insert(log.begin(), std::move(entry));
  while (log.size() > kSmsLogLimit) log.erase(log.end() - 1);
  SaveJsonFile(manager.SmsLogPath(), log, TDataFileAccess::OwnerOnly);
}

void RecordSmsSend(TZevaroManager& manager, const std::string& channel, const std::string& status,
                   const std::string& summary, int recipients) {
  // By now the message may have gone out, so the error ends here instead of reaching the sender.
  try {
    AppendSmsLog(manager, channel, status, summary, recipients);
  } catch (const std::exception& error) {
    std::cerr << "[suite] SMS log (" << channel << ", " << status << "): " << error.what() << std::endl;
  }
}
