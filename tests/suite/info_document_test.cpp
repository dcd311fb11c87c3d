/*
 * Checks the JSON document BuildInfoDocument assembles from a manager: its identity, settings,
 * update state, last hardware scan and data files. The tests put the manager or its files into a
 * known state, build the document and compare the parts concerned. Fields of the manager are
 * written under its lock, which is let go before the document is built. The fixture gives each
 * test its own temporary folder and manager, so one test's saved files do not show in another.
 */
#include "suite/services/info_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "suite/services/integrations.h"
#include "suite/services/zevaro_manager.h"
#include "support/environment_override.h"
#include "support/temp_dir.h"

namespace {

// Gives the keys in the order the document holds them, so a comparison fixes their order too.
std::vector<std::string> KeysOf(const TJson& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

class InfoDocumentTest : public ::testing::Test {
 protected:
  // The manager is built in the body, after XDG_CONFIG_HOME points into the temporary folder, and
  // so is held by pointer: as a plain member it would be built before the variable is set.
  InfoDocumentTest() {
    environment_.Set("XDG_CONFIG_HOME", (dir_.Path() / "config").string());
    manager_ = std::make_unique<TZevaroManager>("Zevaro-Gym-Fit", "Zevaro Fit: Gym & Club", dir_.Path().string(),
                                                19027);
  }

  TZevaroManager& Manager() { return *manager_; }
  // Sets the two fields under one hold of the lock, so no reader that takes it sees a new status
  // with an old script.
  void SetUpdateState(const std::string& status, const std::string& script) {
    const std::lock_guard<std::recursive_mutex> hold(Manager().Lock());
    Manager().UpdateStatus = status;
    Manager().PendingUpdateScript = script;
  }

  TTempDir dir_;
  TEnvironmentOverride environment_;
  std::unique_ptr<TZevaroManager> manager_;
};

TEST_F(InfoDocumentTest, AFreshInstallationShowsItsIdentityDefaultsAndEmptyLogs) {
  const TJson info = BuildInfoDocument(Manager());
  EXPECT_EQ(KeysOf(info), (std::vector<std::string>{"ok", "appSlug", "appName", "version", "platform", "machineId",
                                                    "lanPhoneURL", "productPageURL", "about", "update",
                                                    "integrations", "businessProfile", "notifications", "hardware",
                                                    "smsLogs", "tickets"}));
  EXPECT_EQ(info["ok"], true);
  // The slug was passed to the manager as Zevaro-Gym-Fit and is shown in lower case.
  EXPECT_EQ(info["appSlug"], "zevaro-gym-fit");
  EXPECT_EQ(info["appName"], "Zevaro Fit: Gym & Club");
  EXPECT_EQ(info["version"], "1.2.0");
  EXPECT_EQ(info["platform"], "linux-x64");
  EXPECT_EQ(info["machineId"], Manager().MachineId());
  EXPECT_EQ(info["lanPhoneURL"], "http://" + Manager().LanIp() + ":19027/");
  // The address before /apps/ is left open to any host and path; only the ending with the slug is
  // fixed.
  EXPECT_TRUE(std::regex_match(info["productPageURL"].get<std::string>(),
                               std::regex("https?://[^/]+(/[^/]+)*/apps/zevaro-gym-fit")))
      << info["productPageURL"];
  EXPECT_EQ(KeysOf(info["about"]),
            (std::vector<std::string>{"company", "headquarters", "website", "aboutUrl", "email", "supportEmail",
                                      "enterpriseEmail", "phone", "whatsapp", "whatsappUrl"}));
  for (const auto& [key, value] : info["about"].items()) EXPECT_TRUE(value.is_string()) << key;
  EXPECT_EQ(info["update"].dump(),
            R"({"status":"up_to_date","currentVersion":"1.2.0","latestVersion":"1.2.0","releaseNotes":"",)"
            R"("readyToRestart":false})");
  EXPECT_EQ(info["integrations"], IntegrationsView(DefaultIntegrations()));
  EXPECT_EQ(info["businessProfile"], TJson::object());
  EXPECT_EQ(info["notifications"], TJson::array());
  // Before any scan the lists are there but empty, without ok or scannedAt.
  EXPECT_EQ(info["hardware"].dump(), R"({"printers":[],"modems":[]})");
  EXPECT_EQ(info["smsLogs"], TJson::array());
  EXPECT_EQ(info["tickets"], TJson::array());
}

TEST_F(InfoDocumentTest, AHardwareScanThatIsNotAnObjectIsLeftOut) {
  // Plain text and the empty string are no JSON, while [] and "text" are JSON of another kind; in
  // each case the member is left out.
  for (const char* scan : {"Scan failed: lpstat not found", "[]", "\"text\"", ""}) {
    {
      const std::lock_guard<std::recursive_mutex> hold(Manager().Lock());
      Manager().HardwareJson = scan;
    }
    EXPECT_FALSE(BuildInfoDocument(Manager()).contains("hardware")) << scan;
  }
  {
    const std::lock_guard<std::recursive_mutex> hold(Manager().Lock());
    Manager().HardwareJson = R"({"printers":["Epson"],"modems":[]})";
  }
  EXPECT_EQ(BuildInfoDocument(Manager())["hardware"]["printers"][0], "Epson");
}

TEST_F(InfoDocumentTest, ReadyToRestartNeedsTheStatusAndAStagedScript) {
  struct TCase {
    const char* status;
    const char* script;
    bool ready;
  };
  // Each of the last two cases lacks one of the two conditions.
  const TCase cases[] = {{"ready_to_restart", "/opt/zevaro/updates/apply_update.sh", true},
                         {"ready_to_restart", "", false},
                         {"downloading", "/opt/zevaro/updates/apply_update.sh", false}};
  for (const TCase& c : cases) {
    SetUpdateState(c.status, c.script);
    const TJson update = BuildInfoDocument(Manager())["update"];
    EXPECT_EQ(update["status"], c.status);
    EXPECT_EQ(update["readyToRestart"], c.ready) << c.status << " " << c.script;
  }
}

TEST_F(InfoDocumentTest, TheDataFilesAreShownAsStoredAndSecretsOnlyMasked) {
  SaveJsonFile(Manager().NotificationsPath(), TJson::array({{{"title", "Backup done"}}}));
  SaveJsonFile(Manager().SmsLogPath(), TJson::array({{{"to", "+254712345678"}}}));
  SaveJsonFile(Manager().BusinessPath(), {{"businessName", "Iron Den"}});
  // An object where a list belongs must show as an empty list, not as the object.
  SaveJsonFile(Manager().TicketsPath(), {{"not", "an array"}});
  SaveIntegrationSettings(Manager(), {{"paystackSecretKey", "sk_live_never_shown_1"},
                                      {"smsProviderConfig", {{"apiKey", "cfg_never_shown_2"}}}});

  const TJson info = BuildInfoDocument(Manager());
  EXPECT_EQ(info["notifications"][0]["title"], "Backup done");
  EXPECT_EQ(info["smsLogs"][0]["to"], "+254712345678");
  EXPECT_EQ(info["businessProfile"]["businessName"], "Iron Den");
  EXPECT_EQ(info["tickets"], TJson::array());
  EXPECT_EQ(info["integrations"]["paystackSecretConfigured"], true);
  EXPECT_EQ(info["integrations"]["smsProviderConfig"]["apiKeyConfigured"], true);
  // Searches the whole document, not just integrations, so a secret that slips into another part
  // is found as well.
  const std::string text = info.dump();
  EXPECT_EQ(text.find("sk_live_never_shown_1"), std::string::npos);
  EXPECT_EQ(text.find("cfg_never_shown_2"), std::string::npos);
}

}  // namespace
