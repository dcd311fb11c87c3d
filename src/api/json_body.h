// Reading a request's JSON body: the object itself, and the four field readers with the lenient
// conversions the interface relies on (numbers sent as text, flags sent as numbers or words).
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// The body as a JSON object; nothing for a blank body, text that is not JSON, or a JSON value that is not
// an object.
std::optional<nlohmann::ordered_json> ParseJsonObject(std::string_view body);

// Each reader returns the fallback when the key is missing or null (keys match case-sensitively).
// A text as it is, a number or flag as its JSON text. An array or object throws std::runtime_error.
std::string JsonStr(const nlohmann::ordered_json& object, const std::string& key, const std::string& fallback);
// A number rounded half to even; a text trimmed and read as a decimal integer; true/false as 1/0.
int JsonInt(const nlohmann::ordered_json& object, const std::string& key, int fallback);
// A number as it is; a text trimmed and read with "." as the decimal separator.
double JsonFloat(const nlohmann::ordered_json& object, const std::string& key, double fallback);
// A flag as it is; a number true unless zero; a text true exactly when it reads "true", "1" or "yes"
// (trimmed, any letter case), false for any other text.
bool JsonBool(const nlohmann::ordered_json& object, const std::string& key, bool fallback);
