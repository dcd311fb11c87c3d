// A request that the vendor add a messaging provider: a support ticket with a fixed subject and message.
#pragma once

#include <optional>
#include <string>

#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr const char* kProviderNameMissing = "Enter the provider name you would like us to add.";

// The ticket request built from "channel" (default "SMS"), "providerName", "country", "contact", "notes"
// and "businessName"; nothing when the provider name is blank.
std::optional<TJson> ProviderRequestTicket(const TZevaroManager& manager, const TJson& request);
