#include "api/json_body.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/text.h"

namespace {

using Json = nlohmann::ordered_json;

// The field's value, or nothing when the object, the key or a non-null value is missing.
const Json* FieldValue(const Json& object, const std::string& key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

std::optional<double> ParseDecimal(std::string_view text) {
  // from_chars takes no leading "+", which people do type.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Json> ParseJsonObject(std::string_view body) {
  const std::string trimmed = Trim(body);
  if (trimmed.empty()) return std::nullopt;
  Json parsed = Json::parse(trimmed, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

std::string JsonStr(const Json& object, const std::string& key, const std::string& fallback) {
  const Json* value = FieldValue(object, key);
  if (!value) return fallback;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number() || value->is_boolean()) return value->dump();
  throw std::runtime_error("The field \"" + key + "\" must be a single value, not a list or an object.");
}

int JsonInt(const Json& object, const std::string& key, int fallback) {
  const Json* value = FieldValue(object, key);
  if (!value) return fallback;
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  if (value->is_number()) {
    // nearbyint follows the default rounding mode, round-half-to-even.
    const double rounded = std::nearbyint(value->get<double>());
    const bool fits = rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(rounded) : fallback;
  }
  if (value->is_string()) return DecimalIntOr(Trim(value->get<std::string>()), fallback);
  return fallback;
}

double JsonFloat(const Json& object, const std::string& key, double fallback) {
  const Json* value = FieldValue(object, key);
  if (!value) return fallback;
  if (value->is_number()) return value->get<double>();
  if (value->is_string()) return ParseDecimal(Trim(value->get<std::string>())).value_or(fallback);
  return fallback;
}

bool JsonBool(const Json& object, const std::string& key, bool fallback) {
  const Json* value = FieldValue(object, key);
  if (!value) return fallback;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  if (value->is_string()) {
    const std::string word = AsciiLower(Trim(value->get<std::string>()));
    return word == "true" || word == "1" || word == "yes";
  }
  return fallback;
}
