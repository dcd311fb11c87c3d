// The integration settings file: the merchant payment keys, the messaging accounts and providers, the
// printer and modem, team sync and desktop notifications. Its defaults, the save's merge rules and the
// masked view the interface is shown. Secrets are sealed in the file (secret_box.h) and in clear in memory.
#pragma once

#include <array>
#include <string_view>

#include "suite/services/json_data_file.h"
#include "suite/services/provider_hosts.h"

class TZevaroManager;

// MSpace's v2 send-text address, the default of "mspaceEndpoint".
inline constexpr const char* kDefaultMspaceEndpoint = provider_hosts::kMspaceSendText;

// The top-level members that hold secrets.
inline constexpr std::array<std::string_view, 4> kIntegrationSecretKeys = {
    "paystackSecretKey", "paypalClientSecret", "mspaceApiKey", "syncPasskey"};
// The provider configuration objects, and their members that hold secrets.
inline constexpr std::array<std::string_view, 3> kProviderConfigKeys = {
    "smsProviderConfig", "emailProviderConfig", "waProviderConfig"};
inline constexpr std::array<std::string_view, 4> kProviderConfigSecretMembers = {
    "apiKey", "apiSecret", "authToken", "accessToken"};

// A new settings object holding every default key in the file's order.
TJson DefaultIntegrations();

// The stored settings with their secrets in clear, as stored otherwise (missing keys are not added); the
// defaults when the file is missing, damaged or not an object. Hold the manager's Lock when saving after.
TJson LoadIntegrations(TZevaroManager& manager);

// Replaces the file with the settings, every non-empty secret sealed, readable by this user only. Throws
// std::runtime_error when the file cannot be written or a secret cannot be sealed; nothing is written then.
void SaveIntegrations(TZevaroManager& manager, const TJson& settings);

// Applies a save's body to the stored settings, both with secrets in clear. Keys absent from the body keep
// their stored values; a stored key keeps its place and a new one is added at the end.
void MergeIntegrationSettings(TJson& stored, const TJson& body);

// Load, merge and save as one step under the manager's Lock.
void SaveIntegrationSettings(TZevaroManager& manager, const TJson& body);

// The copy shown to the interface, with no secret in clear: configured flags and masks instead.
TJson IntegrationsView(const TJson& settings);
