// Replaying team-sync actions queued on other devices against this program's own HTTP API, so that each
// goes through the same routes, rules and staff access gate as a request from a browser.
#pragma once

#include <chrono>
#include <cstddef>

#include "suite/services/json_data_file.h"

class TZevaroManager;

// At most this many actions are sent per call, so one push cannot keep the desk busy for minutes; the rest
// are dropped (the room's queue is already consumed) and the count is logged.
inline constexpr std::size_t kMaxReplayedActionsPerSync = 500;
// Nor is a new one started once the replay has run this long: a route that waits on an outside service may
// take up to 16 s an action.
inline constexpr std::chrono::seconds kReplayTimeBudget{120};

// Marks a replayed request. It asks for nothing: the server reads it only to treat the request as coming from
// another computer, since an action queued on a phone must not gain what this PC alone may do.
inline constexpr const char* kRelayedActionHeader = "X-Zevaro-Relayed-Action";

// Replays the object elements of the array in order (see sync_action_path.h for which are skipped), with no
// lock held, each carrying only its own path, method and body. Returns how many got a response, whatever
// its status; a failed one does not stop the others. Anything but an array replays nothing.
int ApplySyncActions(const TZevaroManager& manager, const TJson& actions);
