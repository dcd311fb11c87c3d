// JSON text as the server writes it: compact, UTF-8 unescaped, and never failing on a stored text that is
// not valid UTF-8 (such bytes become U+FFFD instead of aborting the whole reply).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

inline std::string DumpJson(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
