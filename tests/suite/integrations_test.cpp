#include "suite/services/integrations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "suite/services/zevaro_manager.h"
#include "support/environment_override.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> KeysOf(const TJson& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// A manager over a temporary program folder, with the user's configuration folder (and so the secrets key)
// under it too.
class IntegrationsTest : public ::testing::Test {
 protected:
  IntegrationsTest() : manager_(MakeManager(dir_, environment_)) {}

  static std::unique_ptr<TZevaroManager> MakeManager(const TTempDir& dir, TEnvironmentOverride& environment) {
    environment.Set("XDG_CONFIG_HOME", (dir.Path() / "config").string());
    return std::make_unique<TZevaroManager>("zevaro-gym-fit", "Zevaro Fit: Gym & Club", dir.Path().string(), 19027);
  }

  TZevaroManager& Manager() { return *manager_; }
  std::string FileBytes() const {
    std::ifstream in(manager_->IntegrationsPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void WriteFile(const std::string& text) const {
    std::ofstream(manager_->IntegrationsPath(), std::ios::binary | std::ios::trunc) << text;
  }
  TJson Save(const TJson& body) {
    SaveIntegrationSettings(Manager(), body);
    return LoadIntegrations(Manager());
  }

  TTempDir dir_;
  TEnvironmentOverride environment_;
  std::unique_ptr<TZevaroManager> manager_;
};

TEST_F(IntegrationsTest, AMissingDamagedOrNonObjectFileReadsAsTheDefaultsInTheirOrder) {
  const std::vector<std::string> expected_keys = {
      "paystackPublicKey", "paystackSecretKey", "paystackCurrency", "paypalClientId", "paypalClientSecret",
      "paypalMode", "mspaceEndpoint", "mspaceApiKey", "mspaceUsername", "mspaceSenderId", "mspaceMethod",
      "defaultSmsChannel", "defaultPrinter", "modemPort", "modemImei", "modemModel", "simNetwork",
      "syncRoomCode", "syncPasskey", "cloudSyncEnabled", "lastCloudSyncAt", "notificationsEnabled"};
  const TJson defaults = LoadIntegrations(Manager());
  EXPECT_EQ(KeysOf(defaults), expected_keys);
  EXPECT_EQ(defaults["paystackCurrency"], "KES");
  EXPECT_EQ(defaults["paypalMode"], "live");
  EXPECT_EQ(defaults["mspaceEndpoint"], kDefaultMspaceEndpoint);
  EXPECT_TRUE(std::string(kDefaultMspaceEndpoint).starts_with("https://"));
  EXPECT_TRUE(std::string(kDefaultMspaceEndpoint).ends_with("/smsapi/v2/sendtext"));
  EXPECT_EQ(defaults["mspaceMethod"], "POST_JSON");
  EXPECT_EQ(defaults["defaultSmsChannel"], "mspace");
  EXPECT_EQ(defaults["cloudSyncEnabled"], false);
  EXPECT_EQ(defaults["notificationsEnabled"], true);

  for (const char* unusable : {"[]", "not json", "", "\"text\"", "{\"paystackPublicKey\":"}) {
    WriteFile(unusable);
    EXPECT_EQ(LoadIntegrations(Manager()), defaults) << unusable;
  }
  WriteFile(R"({"paypalMode":"sandbox"})");
  EXPECT_EQ(LoadIntegrations(Manager()).dump(), R"({"paypalMode":"sandbox"})") << "missing keys are not added";
}

TEST_F(IntegrationsTest, EachBodyKeyIsStoredByItsRule) {
  struct TCase {
    const char* what;
    TJson first;  // saved before the body, or null
    TJson body;
    const char* key;
    TJson expected;
  };
  const TJson with_secrets = {{"paystackSecretKey", "sk_old_1234567890"}, {"paypalClientSecret", "pp_old"},
                              {"mspaceApiKey", "ms_old"}, {"syncPasskey", "pass_old"}};
  const TJson with_config = {{"smsProviderConfig", {{"username", "club"}}}};
  const TCase cases[] = {
      {"public key trimmed", nullptr, {{"paystackPublicKey", "  pk_1 "}}, "paystackPublicKey", "pk_1"},
      {"public key not text", nullptr, {{"paystackPublicKey", 42}}, "paystackPublicKey", ""},
      {"empty secret keeps", with_secrets, {{"paystackSecretKey", ""}}, "paystackSecretKey", "sk_old_1234567890"},
      {"blank secret keeps", with_secrets, {{"paystackSecretKey", "   "}}, "paystackSecretKey", "sk_old_1234567890"},
      {"secret not text keeps", with_secrets, {{"paystackSecretKey", 7}}, "paystackSecretKey", "sk_old_1234567890"},
      {"new secret trimmed", with_secrets, {{"paystackSecretKey", " sk_new "}}, "paystackSecretKey", "sk_new"},
      {"clear wins over a new secret", with_secrets,
       {{"paystackSecretKey", "sk_new"}, {"clearPaystackSecret", true}}, "paystackSecretKey", ""},
      {"clear as text does nothing", with_secrets, {{"clearPaystackSecret", "true"}}, "paystackSecretKey",
       "sk_old_1234567890"},
      {"clear PayPal", with_secrets, {{"clearPaypalSecret", true}}, "paypalClientSecret", ""},
      {"clear MSpace", with_secrets, {{"clearMspaceApiKey", true}}, "mspaceApiKey", ""},
      {"passkey has no clear flag", with_secrets, {{"syncPasskey", ""}}, "syncPasskey", "pass_old"},
      {"currency upper-cased", nullptr, {{"paystackCurrency", " usd "}}, "paystackCurrency", "USD"},
      {"currency not text", nullptr, {{"paystackCurrency", 5}}, "paystackCurrency", "KES"},
      {"mode lower-cased", nullptr, {{"paypalMode", " SandBox "}}, "paypalMode", "sandbox"},
      {"mode not text", nullptr, {{"paypalMode", false}}, "paypalMode", "live"},
      {"blank endpoint", {{"mspaceEndpoint", "https://sms.example/x"}}, {{"mspaceEndpoint", "   "}},
       "mspaceEndpoint", kDefaultMspaceEndpoint},
      {"endpoint not text", nullptr, {{"mspaceEndpoint", 1}}, "mspaceEndpoint", kDefaultMspaceEndpoint},
      {"endpoint trimmed", nullptr, {{"mspaceEndpoint", " https://sms.example/x "}}, "mspaceEndpoint",
       "https://sms.example/x"},
      {"method upper-cased", nullptr, {{"mspaceMethod", "post_form"}}, "mspaceMethod", "POST_FORM"},
      {"method not text", nullptr, {{"mspaceMethod", nullptr}}, "mspaceMethod", "POST_JSON"},
      {"provider lower-cased", nullptr, {{"smsProvider", " Twilio "}}, "smsProvider", "twilio"},
      {"provider not text", nullptr, {{"emailProvider", 3}}, "emailProvider", "resend"},
      {"WhatsApp provider not text", nullptr, {{"waProvider", TJson::array()}}, "waProvider", "direct_wa"},
      {"config as text ignored", with_config, {{"smsProviderConfig", "text"}}, "smsProviderConfig",
       {{"username", "club"}}},
      {"config replaced", with_config, {{"smsProviderConfig", {{"senderId", "GYM"}}}}, "smsProviderConfig",
       {{"senderId", "GYM"}}},
      {"channel lower-cased", nullptr, {{"defaultSmsChannel", "MODEM"}}, "defaultSmsChannel", "modem"},
      {"channel not text", nullptr, {{"defaultSmsChannel", 9}}, "defaultSmsChannel", "mspace"},
      {"printer trimmed", nullptr, {{"defaultPrinter", " Epson_TM "}}, "defaultPrinter", "Epson_TM"},
      {"IMEI digits only", nullptr, {{"modemImei", "35-209-900-176148-1"}}, "modemImei", "352099001761481"},
      {"IMEI not text", {{"modemImei", "123"}}, {{"modemImei", 352099001761481LL}}, "modemImei", ""},
      {"room code upper-cased", nullptr, {{"syncRoomCode", "abc-12"}}, "syncRoomCode", "ABC-12"},
      {"sync flag as text", {{"cloudSyncEnabled", true}}, {{"cloudSyncEnabled", "true"}}, "cloudSyncEnabled",
       false},
      {"sync flag", nullptr, {{"cloudSyncEnabled", true}}, "cloudSyncEnabled", true},
      {"notifications off", nullptr, {{"notificationsEnabled", false}}, "notificationsEnabled", false},
      {"notifications flag as number", {{"notificationsEnabled", false}}, {{"notificationsEnabled", 0}},
       "notificationsEnabled", true},
  };
  for (const TCase& c : cases) {
    std::filesystem::remove(Manager().IntegrationsPath());
    if (!c.first.is_null()) Save(c.first);
    EXPECT_EQ(Save(c.body)[c.key], c.expected) << c.what;
  }
}

TEST_F(IntegrationsTest, ABodyWithNothingUsableChangesNothing) {
  const TJson first = {{"paystackPublicKey", "pk_1"}, {"paystackSecretKey", "sk_1234567890"},
                       {"smsProvider", "twilio"}, {"smsProviderConfig", {{"accountSid", "AC1"}}},
                       {"cloudSyncEnabled", true}, {"notificationsEnabled", false}};
  const TJson stored = Save(first);
  for (const TJson& body : {TJson::object(), TJson::array({1, 2}), TJson("text"), TJson(nullptr),
                            TJson{{"unknownKey", "x"}, {"clearSomething", true}}}) {
    TJson merged = stored;
    MergeIntegrationSettings(merged, body);
    EXPECT_EQ(merged, stored) << body.dump();
  }
}

TEST_F(IntegrationsTest, StoredKeysKeepTheirPlaceAndNewKeysGoAtTheEnd) {
  WriteFile(R"({"notificationsEnabled":false,"paystackPublicKey":"pk_old"})");
  const TJson stored = Save({{"waProvider", "twilio_wa"}, {"paystackPublicKey", "pk_new"}, {"smsProvider", "x"}});
  EXPECT_EQ(KeysOf(stored),
            (std::vector<std::string>{"notificationsEnabled", "paystackPublicKey", "smsProvider", "waProvider"}));
  EXPECT_EQ(stored["paystackPublicKey"], "pk_new");
}

TEST_F(IntegrationsTest, TheFileIsTheOwnersAloneAndHoldsNoSecretInClear) {
  const std::vector<std::string> secrets = {"sk_live_paystack_0001", "paypal_secret_0002", "mspace_key_0003",
                                            "sync_pass_0004", "at_api_key_0005", "twilio_token_0006"};
  Save({{"paystackSecretKey", secrets[0]}, {"paypalClientSecret", secrets[1]}, {"mspaceApiKey", secrets[2]},
        {"syncPasskey", secrets[3]}, {"smsProvider", "africastalking"},
        {"smsProviderConfig", {{"username", "club"}, {"apiKey", secrets[4]}}}, {"waProvider", "twilio_wa"},
        {"waProviderConfig", {{"accountSid", "AC9"}, {"authToken", secrets[5]}}}});

  struct stat info {};
  ASSERT_EQ(stat(Manager().IntegrationsPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string bytes = FileBytes();
  for (const std::string& secret : secrets) EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  EXPECT_NE(bytes.find("\"zvp1:"), std::string::npos);
  EXPECT_NE(bytes.find("\"club\""), std::string::npos) << "only secrets are sealed";

  // As the next run of the program reads it.
  manager_.reset();
  manager_ = MakeManager(dir_, environment_);
  const TJson loaded = LoadIntegrations(Manager());
  EXPECT_EQ(loaded["paystackSecretKey"], secrets[0]);
  EXPECT_EQ(loaded["paypalClientSecret"], secrets[1]);
  EXPECT_EQ(loaded["mspaceApiKey"], secrets[2]);
  EXPECT_EQ(loaded["syncPasskey"], secrets[3]);
  EXPECT_EQ(loaded["smsProviderConfig"]["apiKey"], secrets[4]);
  EXPECT_EQ(loaded["waProviderConfig"]["authToken"], secrets[5]);
  EXPECT_EQ(loaded["smsProviderConfig"]["username"], "club");
}

TEST_F(IntegrationsTest, AValueWrittenByHandIsReadAndSealedAtTheNextSave) {
  WriteFile(R"({"paystackSecretKey":"sk_by_hand_123456","smsProviderConfig":{"apiKey":"cfg_by_hand_7890"}})");
  EXPECT_EQ(LoadIntegrations(Manager())["paystackSecretKey"], "sk_by_hand_123456");

  const TJson stored = Save(TJson::object());
  EXPECT_EQ(stored["paystackSecretKey"], "sk_by_hand_123456");
  EXPECT_EQ(stored["smsProviderConfig"]["apiKey"], "cfg_by_hand_7890");
  const std::string bytes = FileBytes();
  EXPECT_EQ(bytes.find("sk_by_hand_123456"), std::string::npos);
  EXPECT_EQ(bytes.find("cfg_by_hand_7890"), std::string::npos);
}

TEST_F(IntegrationsTest, ProviderConfigSecretsAreKeptClearedOrReplacedForTheSameProvider) {
  struct TStep {
    const char* what;
    TJson body;
    TJson expected_config;
  };
  const TStep steps[] = {
      {"first save",
       {{"smsProvider", "africastalking"}, {"smsProviderConfig", {{"username", "club"}, {"apiKey", "at_key_1"}}}},
       {{"username", "club"}, {"apiKey", "at_key_1"}}},
      {"sent back empty keeps it", {{"smsProviderConfig", {{"username", "club2"}, {"apiKey", ""}}}},
       {{"username", "club2"}, {"apiKey", "at_key_1"}}},
      {"left out keeps it", {{"smsProvider", "AfricasTalking"}, {"smsProviderConfig", {{"username", "club3"}}}},
       {{"username", "club3"}, {"apiKey", "at_key_1"}}},
      {"not text keeps it", {{"smsProviderConfig", {{"username", "club3"}, {"apiKey", 12345}}}},
       {{"username", "club3"}, {"apiKey", "at_key_1"}}},
      {"the view's own members are not stored",
       {{"smsProviderConfig",
         {{"username", "club3"}, {"apiKey", ""}, {"apiKeyConfigured", true}, {"apiKeyMask", "********"}}}},
       {{"username", "club3"}, {"apiKey", "at_key_1"}}},
      {"new text replaces it", {{"smsProviderConfig", {{"username", "club3"}, {"apiKey", "at_key_2"}}}},
       {{"username", "club3"}, {"apiKey", "at_key_2"}}},
      {"null clears it", {{"smsProviderConfig", {{"username", "club3"}, {"apiKey", nullptr}}}},
       {{"username", "club3"}, {"apiKey", ""}}},
      {"set again", {{"smsProviderConfig", {{"username", "club3"}, {"apiKey", "at_key_3"}}}},
       {{"username", "club3"}, {"apiKey", "at_key_3"}}},
      {"another provider replaces the whole object",
       {{"smsProvider", "twilio"}, {"smsProviderConfig", {{"accountSid", "AC1"}, {"authToken", ""}, {"apiKey", ""}}}},
       {{"accountSid", "AC1"}, {"authToken", ""}, {"apiKey", ""}}},
      {"null for another provider is stored empty",
       {{"smsProvider", "mspace"}, {"smsProviderConfig", {{"apiKey", nullptr}, {"authToken", 5}}}},
       {{"apiKey", ""}}},
  };
  for (const TStep& step : steps) {
    EXPECT_EQ(Save(step.body)["smsProviderConfig"], step.expected_config) << step.what;
  }
}

TEST_F(IntegrationsTest, TheViewShowsNoSecretOnlyWhetherItIsSetAndItsMask) {
  const TJson stored = Save({{"paystackSecretKey", "sk_live_abcdefghijkl"}, {"paypalClientSecret", "abcdef"},
                             {"syncPasskey", "room-pass-1"}, {"emailProvider", "sendgrid"},
                             {"emailProviderConfig",
                              {{"fromEmail", "desk@club.example"}, {"apiKey", "SG.key_0123456789abc"}, {"apiSecret", ""}}}});
  const TJson view = IntegrationsView(stored);
  EXPECT_EQ(KeysOf(view),
            (std::vector<std::string>{
                "paystackPublicKey", "paystackSecretConfigured", "paystackSecretMask", "paystackCurrency",
                "paypalClientId", "paypalSecretConfigured", "paypalSecretMask", "paypalMode", "mspaceEndpoint",
                "mspaceApiKeyConfigured", "mspaceApiKeyMask", "mspaceUsername", "mspaceSenderId", "mspaceMethod",
                "smsProvider", "smsProviderConfig", "emailProvider", "emailProviderConfig", "waProvider",
                "waProviderConfig", "defaultSmsChannel", "defaultPrinter", "modemPort", "modemImei", "modemModel",
                "simNetwork", "syncRoomCode", "syncPasskeyConfigured", "cloudSyncEnabled", "lastCloudSyncAt",
                "notificationsEnabled"}));
  EXPECT_EQ(view["paystackSecretConfigured"], true);
  EXPECT_EQ(view["paystackSecretMask"], "sk_l...ijkl");
  EXPECT_EQ(view["paypalSecretConfigured"], true);
  EXPECT_EQ(view["paypalSecretMask"], "********") << "six characters are too few to show any";
  EXPECT_EQ(view["mspaceApiKeyConfigured"], false);
  EXPECT_EQ(view["mspaceApiKeyMask"], "");
  EXPECT_EQ(view["syncPasskeyConfigured"], true);
  EXPECT_EQ(view["smsProviderConfig"], TJson::object());
  EXPECT_EQ(view["emailProviderConfig"].dump(),
            TJson({{"fromEmail", "desk@club.example"}, {"apiKey", ""}, {"apiKeyConfigured", true},
                   {"apiKeyMask", "SG.k...9abc"}, {"apiSecret", ""}, {"apiSecretConfigured", false},
                   {"apiSecretMask", ""}})
                .dump());
  const std::string shown = view.dump();
  for (const char* secret : {"sk_live_abcdefghijkl", "\"abcdef\"", "room-pass-1", "SG.key_0123456789abc"}) {
    EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
  }
}

TEST_F(IntegrationsTest, TheViewTakesDefaultsForValuesOfTheWrongKind) {
  const TJson stored = {{"paystackCurrency", 1},       {"paypalMode", nullptr},   {"smsProvider", false},
                        {"smsProviderConfig", "text"}, {"cloudSyncEnabled", "true"}, {"notificationsEnabled", 0},
                        {"paystackSecretKey", 12345},  {"modemImei", 352099}};
  const TJson view = IntegrationsView(stored);
  EXPECT_EQ(view["paystackCurrency"], "KES");
  EXPECT_EQ(view["paypalMode"], "live");
  EXPECT_EQ(view["mspaceEndpoint"], kDefaultMspaceEndpoint);
  EXPECT_EQ(view["smsProvider"], "mspace");
  EXPECT_EQ(view["smsProviderConfig"], TJson::object());
  EXPECT_EQ(view["cloudSyncEnabled"], false);
  EXPECT_EQ(view["notificationsEnabled"], true);
  EXPECT_EQ(view["paystackSecretConfigured"], false);
  EXPECT_EQ(view["modemImei"], "");
}

}  // namespace
