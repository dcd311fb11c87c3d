// The settings as the interface sees them: every secret replaced by whether it is set and its mask.
#include <string>

#include "suite/services/integrations.h"
#include "suite/services/json_fields.h"
#include "suite/services/suite_text.h"

namespace {

// Text is trimmed before the test, so a secret stored as blanks counts as not set, as does a
// missing one or a value of another JSON type, which TextMember reads as empty.
bool IsSet(const TJson& settings, std::string_view key) { return !Trim(TextMember(settings, key)).empty(); }

// The provider configuration objects hold secrets too, and the form edits them without ever being sent
// them: each secret member stays in its place, emptied, followed by "<member>Configured" and "<member>Mask".
// The save keeps a secret the form sends back empty.
TJson ProviderConfigView(const TJson& settings, std::string_view key) {
  // Stays an empty object when the stored configuration is missing or is not an object, so the
  // interface is handed an object in every case.
  TJson view = TJson::object();
  const TJson* stored = FindMember(settings, key);
  if (stored == nullptr || !stored->is_object()) return view;
  for (const auto& [member, value] : stored->items()) {
    bool secret = false;
    // Names are compared exactly and anything unlisted is copied as stored, so a new kind of
    // secret must be added to kProviderConfigSecretMembers before it is kept out of the view. For
    // example, {"apiKey": "abc", "fromEmail": "x"} becomes apiKey "", apiKeyConfigured true,
    // apiKeyMask from MaskSecret("abc"), then fromEmail "x".
    for (const std::string_view name : kProviderConfigSecretMembers) secret = secret || member == name;
    if (!secret) {
      view[member] = value;
      continue;
    }
    // A secret stored as a number or null is read as empty text: it shows as not configured and
    // its raw value is not copied out.
    const std::string text = value.is_string() ? value.get<std::string>() : "";
    view[member] = "";
    view[member + "Configured"] = !Trim(text).empty();
    view[member + "Mask"] = MaskSecret(text);
  }
  return view;
}

}  // namespace

// Builds the view key by key instead of copying the settings and removing secrets, so a top-level
// key not named here stays out of it. The fallbacks repeat those of the save's rules and must
// change together with them. They stand in only for a missing or non-text value; a stored empty
// text is shown empty.
TJson IntegrationsView(const TJson& settings) {
  TJson view = TJson::object();
  view["paystackPublicKey"] = TextMember(settings, "paystackPublicKey");
  view["paystackSecretConfigured"] = IsSet(settings, "paystackSecretKey");
  view["paystackSecretMask"] = MaskSecret(TextMember(settings, "paystackSecretKey"));
  view["paystackCurrency"] = TextMember(settings, "paystackCurrency", "KES");
  view["paypalClientId"] = TextMember(settings, "paypalClientId");
  view["paypalSecretConfigured"] = IsSet(settings, "paypalClientSecret");
  view["paypalSecretMask"] = MaskSecret(TextMember(settings, "paypalClientSecret"));
  view["paypalMode"] = TextMember(settings, "paypalMode", "live");
  view["mspaceEndpoint"] = TextMember(settings, "mspaceEndpoint", kDefaultMspaceEndpoint);
  view["mspaceApiKeyConfigured"] = IsSet(settings, "mspaceApiKey");
  view["mspaceApiKeyMask"] = MaskSecret(TextMember(settings, "mspaceApiKey"));
  view["mspaceUsername"] = TextMember(settings, "mspaceUsername");
  view["mspaceSenderId"] = TextMember(settings, "mspaceSenderId");
  view["mspaceMethod"] = TextMember(settings, "mspaceMethod", "POST_JSON");
  view["smsProvider"] = TextMember(settings, "smsProvider", "mspace");
  view["smsProviderConfig"] = ProviderConfigView(settings, "smsProviderConfig");
  view["emailProvider"] = TextMember(settings, "emailProvider", "resend");
  view["emailProviderConfig"] = ProviderConfigView(settings, "emailProviderConfig");
  view["waProvider"] = TextMember(settings, "waProvider", "direct_wa");
  view["waProviderConfig"] = ProviderConfigView(settings, "waProviderConfig");
  view["defaultSmsChannel"] = TextMember(settings, "defaultSmsChannel", "mspace");
  for (const char* key : {"defaultPrinter", "modemPort", "modemImei", "modemModel", "simNetwork", "syncRoomCode"}) {
    view[key] = TextMember(settings, key);
  }
  // Only the flag is given for the passkey, with no mask beside it.
  view["syncPasskeyConfigured"] = IsSet(settings, "syncPasskey");
  view["cloudSyncEnabled"] = FlagMember(settings, "cloudSyncEnabled", false);
  // The save has no rule for this key, so a form that sends it back leaves the stored value alone.
  view["lastCloudSyncAt"] = TextMember(settings, "lastCloudSyncAt");
  view["notificationsEnabled"] = FlagMember(settings, "notificationsEnabled", true);
  return view;
}
