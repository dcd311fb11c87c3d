// What a room code and a queued action may hold. Both reach further than this service: the code names a
// room in a URL-like key, and an action is replayed by the club program against its own API, so anything
// that could reach another route (a sync route, a path that climbs out of "/api/") is refused here.
#pragma once

#include <optional>
#include <string>

#include "vendor_service/core/json_input.h"

// Trimmed and upper-cased; nothing unless 4 to 32 characters of A-Z, 0-9 and "-".
std::optional<std::string> NormaliseRoomCode(const std::string& sent);

// The action as it will be queued, {"method","path","body"}: method trimmed and upper-cased (POST when
// missing), one of GET, POST, PUT, DELETE; path beginning "/api/" and not "/api/zevaro/sync/", with no "."
// or ".." segment, empty segment, backslash or control character, also once percent-decoded; body an object
// or a text ({} when missing). Throws TRefusal 400 naming what is wrong.
TJson NormaliseQueuedAction(const TJson& action);
