// Where the remote vault is reached, and the one way every vault call is sent.
#pragma once

#include <optional>
#include <string>

#include "suite/services/json_data_file.h"

class TZevaroManager;

// ZEVARO_VAULT_BASE, trimmed and without one trailing "/", for a club that hosts the vendor service itself;
// otherwise the vendor's own service. ZEVARO_API_BASE is deliberately not consulted: pointing updates and
// tickets at a test or staging service must not move where the club's backups go.
std::string VaultBase();

// VaultBase() + "/api/suite/" + slug + suffix.
std::string VaultUrl(const TZevaroManager& manager, const std::string& suffix);

// What came back from one vault call.
struct TVaultAnswer {
  bool reached = false;  // false: the transfer failed (refused, time limit, TLS); text is libcurl's error
  int status = 0;
  std::string text;
};

// POSTs the body as JSON, accepting JSON, with no extra headers. Never call it holding the manager's lock.
TVaultAnswer PostToVault(const TZevaroManager& manager, const std::string& suffix, const TJson& body);

// The answer's text as a JSON object (nested no deeper than the program reads from outside); nothing when it
// is anything else.
std::optional<TJson> VaultReplyObject(const TVaultAnswer& answer);
