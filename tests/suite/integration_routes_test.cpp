// The integration settings save and the info document over HTTP, against the real server.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "suite/services/integrations.h"
#include "suite/services/zevaro_manager.h"
#include "suite_server_fixture.h"

namespace {

using IntegrationRoutesTest = SuiteServerTest;

constexpr const char* kSaved = R"({"ok":true,"message":"Saved Paystack, MSpace Bulk SMS & Hardware preferences."})";

// Reads the file raw, so the test sees what is on disk and not what LoadIntegrations makes of it.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(IntegrationRoutesTest, ASavedSecretIsShownMaskedAndStoredSealedInAnOwnerOnlyFile) {
  const TJson body = {{"paystackPublicKey", "pk_live_1"},
                      {"paystackSecretKey", "sk_live_route_secret_1"},
                      {"waProvider", "meta_cloud"},
                      {"waProviderConfig", {{"phoneNumberId", "1001"}, {"accessToken", "EAAG_route_token_2"}}}};
  const TCallReply saved = Call("POST", "/api/zevaro/integrations", body.dump());
  EXPECT_EQ(saved.status, 200);
  EXPECT_EQ(saved.body, kSaved);

  const TCallReply info = Call("GET", "/api/zevaro/info");
  ASSERT_EQ(info.status, 200);
  EXPECT_EQ(info.body.find('\n'), std::string::npos) << "single-line JSON";
  const TJson integrations = info.Json()["integrations"];
  EXPECT_EQ(integrations["paystackPublicKey"], "pk_live_1");
  EXPECT_EQ(integrations["paystackSecretConfigured"], true);
  // The first four and the last four characters: sk_live_route_secret_1 gives sk_l and et_1.
  EXPECT_EQ(integrations["paystackSecretMask"], "sk_l...et_1");
  EXPECT_EQ(integrations["waProviderConfig"]["phoneNumberId"], "1001");
  EXPECT_EQ(integrations["waProviderConfig"]["accessTokenConfigured"], true);
  for (const char* secret : {"sk_live_route_secret_1", "EAAG_route_token_2"}) {
    EXPECT_EQ(info.body.find(secret), std::string::npos) << secret;
    EXPECT_EQ(FileBytes(Manager().IntegrationsPath()).find(secret), std::string::npos) << secret;
  }
  struct stat file {};
  // Also proves the file exists: FileBytes gives an empty string for a missing one, in which no
  // secret would be found.
  ASSERT_EQ(stat(Manager().IntegrationsPath().c_str(), &file), 0);
  // The mask drops the file type bits; 0600 is read and write for the owner alone.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  // The sealing can be undone: loading gives the plain secret back.
  EXPECT_EQ(LoadIntegrations(Manager())["paystackSecretKey"], "sk_live_route_secret_1");
}

TEST_F(IntegrationRoutesTest, ABodyThatIsNotAJsonObjectChangesNothingAndIsAnsweredAsSaved) {
  // Saved first, so a body that wiped the settings or reset them to defaults would show as a
  // difference.
  const std::string first = R"({"paystackSecretKey":"sk_kept_123456","modemPort":"/dev/ttyUSB0"})";
  ASSERT_EQ(Call("POST", "/api/zevaro/integrations", first).status, 200);
  const TJson before = LoadIntegrations(Manager());
  // The last body is JSON cut off after the colon; the empty one is the only one that must not be
  // logged.
  for (const char* body : {"<not json>", "[1,2,3]", "\"text\"", "", "{\"paystackSecretKey\":"}) {
    // Capturing starts before the call and ends right after it; googletest allows one capture of
    // stderr at a time, so each pass must close its own.
    testing::internal::CaptureStderr();
    const TCallReply reply = Call("POST", "/api/zevaro/integrations", body);
    const std::string logged = testing::internal::GetCapturedStderr();
    // Only a body that came with text says why it changed nothing.
    EXPECT_EQ(logged.find("/api/zevaro/integrations: the body is not a JSON object") != std::string::npos,
              *body != '\0')
        << body << " logged: " << logged;
    EXPECT_EQ(reply.status, 200) << body;
    EXPECT_EQ(reply.body, kSaved) << body;
    EXPECT_EQ(LoadIntegrations(Manager()), before) << body;
  }
}

TEST_F(IntegrationRoutesTest, ValuesOfTheWrongKindTakeTheirDefaultsAndNeverFailTheSave) {
  const TJson body = {{"paystackCurrency", 5},         {"paypalMode", TJson::array()},
                      {"paystackSecretKey", 12345},    {"smsProviderConfig", "text"},
                      {"cloudSyncEnabled", "true"},    {"notificationsEnabled", "false"},
                      {"modemImei", {{"a", 1}}},       {"clearPaypalSecret", "yes"},
                      {"emailProviderConfig", {{"apiKey", 42}, {"fromEmail", 7}}}};
  const TCallReply reply = Call("POST", "/api/zevaro/integrations", body.dump());
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, kSaved);
  const TJson view = Call("GET", "/api/zevaro/info").Json()["integrations"];
  EXPECT_EQ(view["paystackCurrency"], "KES");
  EXPECT_EQ(view["paypalMode"], "live");
  // Were the number 12345 turned into text and stored, this would be true.
  EXPECT_EQ(view["paystackSecretConfigured"], false);
  EXPECT_EQ(view["smsProviderConfig"], TJson::object());
  // The texts "true" and "false" are not read as booleans: each says the opposite of its setting's
  // default, and the default wins.
  EXPECT_EQ(view["cloudSyncEnabled"], false);
  EXPECT_EQ(view["notificationsEnabled"], true);
  EXPECT_EQ(view["modemImei"], "");
  // A number for apiKey is dropped without leaving an apiKeyConfigured member, while fromEmail,
  // which is not masked, keeps the number it was given.
  EXPECT_EQ(view["emailProviderConfig"].dump(), R"({"fromEmail":7})");
}

}  // namespace
