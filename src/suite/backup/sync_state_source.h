// The program's own state document for team sync. The server that holds the club store installs a function
// that builds the same document its "/api/state" route answers; team sync reads it in process rather than
// over loopback, where, while staff access is on, an unsigned request would get the sign-in refusal instead
// of the state. Without an installed function (a manager with no server in front of it) the document is
// fetched over loopback, and only a 200 answer counts as the state.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "suite/services/json_data_file.h"

class TZevaroManager;

// Returns the state document as JSON text; may throw.
using TSyncStateSource = std::function<std::string()>;

// Installs the source for this manager, replacing an earlier one. Disconnect it before the manager goes.
void ConnectSyncStateSource(const TZevaroManager& manager, TSyncStateSource source);
void DisconnectSyncStateSource(const TZevaroManager& manager);

// The state document's text; nothing when it cannot be read (the cause is logged).
std::optional<std::string> ReadSyncState(const TZevaroManager& manager);
// The same document parsed; nothing when it cannot be read or is not JSON.
std::optional<TJson> ReadParsedSyncState(const TZevaroManager& manager);
