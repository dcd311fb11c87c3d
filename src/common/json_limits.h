// Parsing JSON that arrives from outside (request bodies) with a bound on how deeply arrays and objects
// nest. The parser itself reads any depth, but copying, comparing, printing or freeing a value recurses
// once per level, so a small body nested a hundred thousand deep would exhaust a thread's stack later.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// Far more than any form of the interface sends (a staff document is about five levels deep).
inline constexpr int kMaxJsonDepth = 32;

// The text as JSON; nothing when it is not JSON (invalid UTF-8 included) or when arrays and objects nest
// more than max_depth levels (a top-level object is level 1). A too-deep text is abandoned as soon as the
// parser meets the level past the limit, so the deep value is never built.
std::optional<nlohmann::ordered_json> ParseJsonWithinDepth(std::string_view text, int max_depth = kMaxJsonDepth);
