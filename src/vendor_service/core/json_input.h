// Reading a request body and its members; anything not of the expected shape is refused with 400, never
// passed on.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

using TJson = nlohmann::ordered_json;

// The body as a JSON object; 400 "Malformed JSON body." otherwise.
TJson ParseBodyObject(std::string_view body);

// The member as text: "" when missing or null; 400 naming the member when it is another type or longer than
// max_length bytes.
std::string TextField(const TJson& object, const char* name, std::size_t max_length);

// The member as a boolean: fallback when missing or null; 400 when another type.
bool FlagField(const TJson& object, const char* name, bool fallback);

// The value as compact JSON text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string DumpJson(const TJson& value);
