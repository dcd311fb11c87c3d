/*
 * Keeps the integration settings in a JSON file whose secrets are sealed on disk and readable in
 * memory. ForEachSecret is the one walk over the secret fields, used with UnprotectSecret on
 * loading and ProtectSecret on saving, so both directions cover the same fields. A secret stored
 * under a key outside its lists would be written as plain text.
 */
#include "suite/services/integrations.h"

#include <mutex>
#include <string>

#include "suite/services/secret_box.h"
#include "suite/services/zevaro_manager.h"

namespace {

// Applies the step to every secret the settings hold as text, at the top level and inside the provider
// configuration objects; other kinds of value are left for the readers to pass over.
template <typename TStep>
void ForEachSecret(TJson& settings, TStep step) {
  if (!settings.is_object()) return;
  for (const std::string_view key : kIntegrationSecretKeys) {
    const auto found = settings.find(key);
    if (found != settings.end() && found->is_string()) *found = step(found->get<std::string>());
  }
  for (const std::string_view config_key : kProviderConfigKeys) {
    const auto config = settings.find(config_key);
    // A provider without a configuration object is skipped, and none is created for it.
    if (config == settings.end() || !config->is_object()) continue;
    for (const std::string_view member : kProviderConfigSecretMembers) {
      const auto found = config->find(member);
      if (found != config->end() && found->is_string()) *found = step(found->get<std::string>());
    }
  }
}

}  // namespace

// Stands in only when no settings object could be loaded. A stored file is not topped up from
// here, so a key it lacks stays missing and readers need their own fallback.
TJson DefaultIntegrations() {
  TJson settings = TJson::object();
  settings["paystackPublicKey"] = "";
  settings["paystackSecretKey"] = "";
  settings["paystackCurrency"] = "KES";
  settings["paypalClientId"] = "";
  settings["paypalClientSecret"] = "";
  settings["paypalMode"] = "live";
  settings["mspaceEndpoint"] = kDefaultMspaceEndpoint;
  settings["mspaceApiKey"] = "";
  settings["mspaceUsername"] = "";
  settings["mspaceSenderId"] = "";
  settings["mspaceMethod"] = "POST_JSON";
  settings["defaultSmsChannel"] = "mspace";
  settings["defaultPrinter"] = "";
  settings["modemPort"] = "";
  settings["modemImei"] = "";
  settings["modemModel"] = "";
  settings["simNetwork"] = "";
  settings["syncRoomCode"] = "";
  settings["syncPasskey"] = "";
  settings["cloudSyncEnabled"] = false;
  settings["lastCloudSyncAt"] = "";
  settings["notificationsEnabled"] = true;
  return settings;
}

// Takes no lock; callers hold the manager's Lock around it.
TJson LoadIntegrations(TZevaroManager& manager) {
  std::optional<TJson> stored = LoadJsonObjectFile(manager.IntegrationsPath());
  if (!stored) return DefaultIntegrations();
  ForEachSecret(*stored, [](const std::string& value) { return UnprotectSecret(value); });
  return std::move(*stored);
}

void SaveIntegrations(TZevaroManager& manager, const TJson& settings) {
  // Sealing works on a copy, so the caller's settings keep their readable secrets.
  TJson sealed = settings;
  ForEachSecret(sealed, [](const std::string& value) { return ProtectSecret(value); });
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  SaveJsonFile(manager.IntegrationsPath(), sealed, TDataFileAccess::OwnerOnly);
}

void SaveIntegrationSettings(TZevaroManager& manager, const TJson& body) {
  // Held from the load to the save, so two requests cannot both start from the same old settings
  // and lose one's changes. SaveIntegrations locks again, which the recursive mutex allows.
  const std::lock_guard<std::recursive_mutex> hold(manager.Lock());
  TJson settings = LoadIntegrations(manager);
  MergeIntegrationSettings(settings, body);
  SaveIntegrations(manager, settings);
}
