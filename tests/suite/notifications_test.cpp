// The alert list and desktop notifications, with a stand-in notify-send on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "fake_notifier.h"
#include "suite/services/notifications.h"
#include "suite/services/zevaro_manager.h"
#include "support/temp_dir.h"

namespace {

// Serves both as the notifier's application name and as the title used when none is given, so its
// colon, ampersand and spaces must come through both ways unchanged.
constexpr const char* kAppName = "Zevaro Fit: Gym & Club";

class NotificationsTest : public ::testing::Test {
 protected:
  // Reads the file again on every call, so a test sees what is on disk. With no file yet it gives
  // an empty list.
  TJson Log() const { return LoadJsonArrayFile(manager_.NotificationsPath()); }
  // Takes raw JSON text rather than a bool, so that a row can store something that is not a flag.
  // The stream is a temporary and closes at the end of the statement, so the text is written
  // before the next call reads it.
  void SetNotificationsEnabled(const std::string& json_value) {
    std::ofstream(manager_.IntegrationsPath()) << R"({"paystackPublicKey":"","notificationsEnabled":)" << json_value
                                               << "}";
  }

  TFakeNotifier notifier_;
  // Must stay declared before the manager, whose initialiser uses its path.
  TTempDir dir_;
  TZevaroManager manager_{"zevaro-gym-fit", kAppName, dir_.Path().string(), 19027};
};

// Thirty notices are added and 25 kept, so the list runs from 30 down to 6 and the first five are
// gone.
TEST_F(NotificationsTest, TheLogKeepsTheNewest25NewestFirst) {
  for (int i = 1; i <= 30; ++i) AppendNotification(manager_, "Notice " + std::to_string(i), "B", "info");
  const TJson log = Log();
  ASSERT_EQ(log.size(), 25u);
  EXPECT_EQ(log.front()["title"], "Notice 30");
  EXPECT_EQ(log.back()["title"], "Notice 6");
  std::vector<std::string> keys;
  for (const auto& [key, value] : log.front().items()) keys.push_back(key);
  // The order of the keys is checked as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"createdAt", "title", "body", "kind"}));
  EXPECT_TRUE(std::regex_match(log.front()["createdAt"].get<std::string>(),
                               std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
  struct stat info {};
  ASSERT_EQ(stat(manager_.NotificationsPath().c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the program's files are owner-only";
}

TEST_F(NotificationsTest, ADamagedLogStartsAfreshAndAnEmptyTitleIsTheProgramName) {
  // Nothing has been logged yet, and an output stream does not create missing folders.
  std::filesystem::create_directories(manager_.NotificationsPath().parent_path());
  // Valid JSON of the wrong shape: an object counts as damaged too.
  std::ofstream(manager_.NotificationsPath()) << R"({"not":"a list"})";
  AppendNotification(manager_, "", "Backup done", "backup");
  const TJson log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["title"], kAppName);
  EXPECT_EQ(log[0]["kind"], "backup");
}

struct TDeliveryCase {
  const char* label;
  const char* enabled;  // the stored "notificationsEnabled" JSON value; null: no settings file
  bool force;
  bool runs_notifier;
};

TEST_F(NotificationsTest, TheSettingAndForceDecideWhetherTheDesktopShowsItAndTheLogAlwaysGetsIt) {
  const TDeliveryCase cases[] = {
      {"no settings file", nullptr, false, true},
      {"enabled", "true", false, true},
      {"disabled", "false", false, false},
      {"disabled but forced", "false", true, true},
      {"not a flag counts as on", "\"no\"", false, true},
  };
  std::size_t logged = 0;
  for (const auto& c : cases) {
    // The row without a settings file has to come first, because a file written by any later row
    // stays for the rows after it.
    if (c.enabled != nullptr) SetNotificationsEnabled(c.enabled);
    // The recorded calls add up over the rows, so only the difference belongs to this one.
    const std::size_t runs_before = notifier_.Calls().size();
    EXPECT_EQ(Notify(manager_, "Title", "Body", c.force, "info"), c.runs_notifier) << c.label;
    EXPECT_EQ(notifier_.Calls().size() - runs_before, c.runs_notifier ? 1u : 0u) << c.label;
    EXPECT_EQ(Log().size(), ++logged) << c.label;
  }
}

TEST_F(NotificationsTest, TitleAndBodyReachNotifySendUnchangedAsOneArgumentEach) {
  const std::string title = R"(Amy's "big" day)";
  // A shell would split, expand or run parts of this text, so its arrival unchanged shows that
  // none took part.
  const std::string body = "Line one\nline two; $(touch hacked) `x`";
  EXPECT_TRUE(Notify(manager_, "  " + title + " ", body, false, "update"));
  const auto calls = notifier_.Calls();
  ASSERT_EQ(calls.size(), 1u);
  // The "--" ends the options, which is what keeps a title starting with a dash from being read as
  // one.
  EXPECT_EQ(calls[0], (std::vector<std::string>{std::string("--app-name=") + kAppName, "--", title, body}));
  EXPECT_EQ(Log()[0]["title"], title);
  EXPECT_EQ(Log()[0]["kind"], "update");

  // A title that looks like an option is still the title.
  EXPECT_TRUE(Notify(manager_, "-u critical", "B", false, "info"));
  bool seen = false;
  // A full call has four arguments, with the title at index 2.
  for (const auto& call : notifier_.Calls()) seen = seen || (call.size() == 4 && call[2] == "-u critical");
  EXPECT_TRUE(seen);
}

TEST_F(NotificationsTest, AMissingOrFailingNotifierIsFalseYetLogged) {
  notifier_.Install(1);
  EXPECT_FALSE(Notify(manager_, "Failing", "B", true, "info"));
  notifier_.Remove();
  EXPECT_FALSE(Notify(manager_, "Missing", "B", true, "info"));
  const TJson log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]["title"], "Missing");
  EXPECT_EQ(log[1]["title"], "Failing");
}

TEST_F(NotificationsTest, ALogThatCannotBeWrittenStillLetsTheDesktopShowTheNotice) {
  std::filesystem::create_directories(manager_.NotificationsPath());  // a folder where the file should be
  // Notify carries on after the failed write, whereas a direct AppendNotification reports it by
  // throwing.
  EXPECT_TRUE(Notify(manager_, "Backup finished", "B", false, "backup"));
  EXPECT_EQ(notifier_.Calls().size(), 1u);
  EXPECT_THROW(AppendNotification(manager_, "Direct", "B", "info"), std::runtime_error);
}

TEST_F(NotificationsTest, AnEmptyBodyIsNeitherLoggedNorShownAndAnEmptyTitleIsTheProgramName) {
  // Forcing does not help: a body of blanks is empty once trimmed.
  EXPECT_FALSE(Notify(manager_, "Title", " \t ", true, "info"));
  EXPECT_EQ(Log().size(), 0u);
  EXPECT_TRUE(notifier_.Calls().empty());

  EXPECT_TRUE(Notify(manager_, "  ", "Body", false, "info"));
  EXPECT_EQ(Log()[0]["title"], kAppName);
  ASSERT_EQ(notifier_.Calls().size(), 1u);
  EXPECT_EQ(notifier_.Calls()[0][2], kAppName);
}

}  // namespace
