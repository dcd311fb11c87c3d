// Reading typed members of the suite's JSON objects, stored or sent: a member of another JSON type counts as
// missing, so a flag stored as "true" or a key sent as a number takes its default.
#pragma once

#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"

// The member, or null when the value is not an object or has no such member.
inline const TJson* FindMember(const TJson& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

inline std::string TextMember(const TJson& object, std::string_view key, const std::string& fallback = "") {
  const TJson* value = FindMember(object, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : fallback;
}

inline bool FlagMember(const TJson& object, std::string_view key, bool fallback) {
  const TJson* value = FindMember(object, key);
  return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}
