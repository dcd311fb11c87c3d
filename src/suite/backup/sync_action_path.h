// Where a queued team-sync action may go on this program's own API. The path is read the way the server
// will read it (percent-decoded, dot segments resolved) before it is judged, so "/api/../x" or encoded dots
// cannot step outside "/api/" or reach the sync routes themselves; what is sent is that same path,
// re-encoded, so the server sees exactly the path that was judged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The target to request ("/api/...", with the action's query string when it has one), or nothing when the
// action must be skipped: an empty path, one outside "/api/", or one under "/api/zevaro/sync/" (a replayed
// action never starts another sync).
std::optional<std::string> SyncReplayTarget(std::string_view path);

// The trimmed, upper-cased method ("POST" when blank), or nothing when it is not a plain word of letters:
// libcurl writes a custom method into the request line as it stands.
std::optional<std::string> SyncReplayMethod(std::string_view method);
