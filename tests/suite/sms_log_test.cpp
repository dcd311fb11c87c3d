// The SMS log: newest first, the last 50 kept, a damaged file replaced, and the same file the info document
// shows.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "messaging_fixture.h"
#include "suite/services/info_document.h"
#include "suite/services/messaging/messaging.h"
#include "suite/services/messaging/sms_log.h"

namespace {

using SmsLogTest = MessagingTest;

// Of 55 entries the first five drop out, so the newest is 55 and the oldest left is 6. The loop
// counter serves as both summary and recipient count, which tells the entries apart.
TEST_F(SmsLogTest, KeepsTheNewest50NewestFirst) {
  for (int i = 1; i <= 55; ++i) AppendSmsLog(Manager(), "MSpace Bulk SMS v2", "Sent (111)", std::to_string(i), i);
  const TJson log = SmsLog();
  ASSERT_EQ(log.size(), kSmsLogLimit);
  EXPECT_EQ(log.front()["summary"], "55");
  EXPECT_EQ(log.back()["summary"], "6");
  const TJson& entry = log.front();
  std::vector<std::string> keys;
  for (const auto& [key, value] : entry.items()) keys.push_back(key);
  // The order of the keys is checked too. Sorted by name, "channel" would come first, so the JSON
  // type has to keep the order of insertion.
  EXPECT_EQ(keys, (std::vector<std::string>{"createdAt", "channel", "recipients", "status", "summary"}));
  EXPECT_TRUE(std::regex_match(entry["createdAt"].get<std::string>(),
                               std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")))
      << entry["createdAt"];
  EXPECT_EQ(entry["channel"], "MSpace Bulk SMS v2");
  EXPECT_EQ(entry["recipients"], 55);
  EXPECT_EQ(entry["status"], "Sent (111)");
}

TEST_F(SmsLogTest, ADamagedFileIsReplacedByAFreshLog) {
  // Two of these are not JSON at all, the broken object and the empty file; the other two parse
  // but are not the array a log has to be.
  for (const char* damaged : {"{not json", R"({"entries":[]})", "", "\"text\""}) {
    std::ofstream(Manager().SmsLogPath(), std::ios::binary | std::ios::trunc) << damaged;
    AppendSmsLog(Manager(), "GSM Modem (/dev/ttyUSB0)", "Sent", "1/1 message(s) sent through the modem", 1);
    const TJson log = SmsLog();
    ASSERT_EQ(log.size(), 1u) << damaged;
    EXPECT_EQ(log[0]["channel"], "GSM Modem (/dev/ttyUSB0)");
  }
}

TEST_F(SmsLogTest, TheInfoDocumentShowsTheSameLog) {
  AppendSmsLog(Manager(), "MSpace Bulk SMS v2", "Dispatched", "MSpace response received", 1);
  AppendSmsLog(Manager(), "MSpace Bulk SMS v2", "Rejected", "0/2 message(s) accepted by MSpace v2", 2);
  const TJson info = BuildInfoDocument(Manager());
  // The arrays are compared whole, so order and fields must agree as well as the number of
  // entries.
  EXPECT_EQ(info["smsLogs"], SmsLog());
  EXPECT_EQ(info["smsLogs"].size(), 2u);
  EXPECT_EQ(info["smsLogs"][0]["status"], "Rejected");
}

// The child folder keeps the one at the log's path from being empty, so a plain remove of it would
// fail as well.
TEST_F(SmsLogTest, ASendThatWentOutIsStillAnsweredWhenItsLogCannotBeWritten) {
  // A folder where the file should be: the save fails.
  std::filesystem::create_directories(Manager().SmsLogPath() / "blocked");
  Providers().Reset({200, R"({"message":[{"status":111}]})"});
  SaveIntegrationSettings(Manager(),
                          {{"mspaceApiKey", "k"}, {"mspaceUsername", "u"}, {"mspaceSenderId", "S"}});
  // Capturing starts after the settings are saved, so the text checked below comes from the send
  // alone.
  testing::internal::CaptureStderr();
  const auto reply = SendSms(Manager(), {{"recipients", "0712345678"}, {"message", "Hi"}});
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body["ok"], true);
  EXPECT_NE(logged.find("SMS log"), std::string::npos) << logged;
  // The append itself throws, so it is the send that has to catch the failure, report it on stderr
  // and still answer 200.
  EXPECT_THROW(AppendSmsLog(Manager(), "c", "s", "x", 1), std::runtime_error);
}

}  // namespace
