/*
 * Turns a request body into a JSON object and reads single fields out of it with lenient
 * conversions. ParseJsonObject comes first and gives nothing for an unusable body; the readers
 * then work on the object it returned. They fetch the field through FieldValue, JsonMoney by way
 * of JsonFloat, and a null pointer from it means the fallback applies. Texts go through the
 * from_chars helpers, whose empty result also ends in the fallback, while TBadFieldValue passes
 * straight through to the reader's caller. No state is kept between calls.
 */
#include "api/json_body.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/json_limits.h"
#include "common/money_limits.h"
#include "common/text.h"

namespace {

using Json = nlohmann::ordered_json;

// The field's value, or nothing when the object, the key or a non-null value is missing. A list or an
// object is refused here, for every reader alike.
const Json* FieldValue(const Json& object, const std::string& key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  if (found->is_array() || found->is_object()) throw TBadFieldValue(key);
  // The pointer leads into the caller's object, so it holds only while that object lives and is
  // not changed.
  return &*found;
}

// from_chars takes no leading "+", which people do type; "+-2" stays unreadable.
bool DropPlusSign(std::string_view& text) {
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  // A lone "+" leaves an empty text and still returns true; from_chars then reports an error for
  // it, and the caller gives nothing.
  return text.empty() || (text.front() != '-' && text.front() != '+');
}

// A text of digits is an integer or refused; any other text is no integer (the reader's fallback).
std::optional<int> ParseIntegerText(std::string_view text, const std::string& key) {
  if (!DropPlusSign(text)) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // This test must precede the range test: "99999999999x" stops at the "x" and is merely no
  // integer, while "99999999999" is read to its end and throws.
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) throw TBadFieldValue(key);
  if (error != std::errc()) return std::nullopt;
  return value;
}

// A decimal text; a number beyond what a double holds, or one spelt "inf" or "nan", is refused.
std::optional<double> ParseDecimalText(std::string_view text, const std::string& key) {
  if (!DropPlusSign(text)) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) throw TBadFieldValue(key);
  if (error != std::errc()) return std::nullopt;
  if (!std::isfinite(value)) throw TBadFieldValue(key);
  return value;
}

int RoundedInt(const Json& value, const std::string& key) {
  // Unsigned values come first because is_number_integer is true for them too:
  // 18446744073709551615 read as a signed 64-bit number would turn into -1 and pass the range test
  // below.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      throw TBadFieldValue(key);
    }
    return static_cast<int>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) {
    const std::int64_t whole = value.get<std::int64_t>();
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) throw TBadFieldValue(key);
    return static_cast<int>(whole);
  }
  // nearbyint follows the default rounding mode, round-half-to-even; NaN and infinity fail both tests.
  const double rounded = std::nearbyint(value.get<double>());
  // The range is tested after rounding and before the cast, which is undefined for a double
  // outside int. 2147483647.4 rounds to 2147483647 and passes; 2147483647.5 rounds to 2147483648
  // and throws.
  if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max())) {
    throw TBadFieldValue(key);
  }
  return static_cast<int>(rounded);
}

}  // namespace

TBadFieldValue::TBadFieldValue(const std::string& key)
    : std::runtime_error("The field \"" + key + "\" holds a value that cannot be stored."), key_(key) {}

std::optional<Json> ParseJsonObject(std::string_view body) {
  const std::string trimmed = Trim(body);
  if (trimmed.empty()) return std::nullopt;
  std::optional<Json> parsed = ParseJsonWithinDepth(trimmed);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

std::string JsonStr(const Json& object, const std::string& key, const std::string& fallback) {
  const Json* value = FieldValue(object, key);
  if (!value) return fallback;
  // An empty text counts as a value and is returned as such, not replaced by the fallback.
  if (value->is_string()) return value->get<std::string>();
  return value->dump();
}

int JsonInt(const Json& object, const std::string& key, int fallback) {
  const Json* value = FieldValue(object, key);
  if (!value) return fallback;
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  if (value->is_number()) return RoundedInt(*value, key);
  // Texts are not rounded as numbers are: the number 12.5 gives 12, but the text "12.5" stops at
  // the point and gives the fallback.
  if (value->is_string()) return ParseIntegerText(Trim(value->get<std::string>()), key).value_or(fallback);
  return fallback;
}

double JsonFloat(const Json& object, const std::string& key, double fallback) {
  const Json* value = FieldValue(object, key);
  if (!value) return fallback;
  if (value->is_number()) {
    const double number = value->get<double>();
    if (!std::isfinite(number)) throw TBadFieldValue(key);
    return number;
  }
  if (value->is_string()) return ParseDecimalText(Trim(value->get<std::string>()), key).value_or(fallback);
  return fallback;
}

double JsonMoney(const Json& object, const std::string& key, double fallback) {
  const double amount = JsonFloat(object, key, fallback);
  // A NaN would slip through this comparison, but JsonFloat has already refused one in the field.
  // The fallback is tested as well, and an amount of exactly kMoneyCeiling passes.
  if (std::fabs(amount) > kMoneyCeiling) throw TBadFieldValue(key);
  return amount;
}

bool JsonBool(const Json& object, const std::string& key, bool fallback) {
  const Json* value = FieldValue(object, key);
  if (!value) return fallback;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  if (value->is_string()) {
    const std::string word = AsciiLower(Trim(value->get<std::string>()));
    // A text never leads to the fallback here: "" or "on" gives false even when the fallback is
    // true.
    return word == "true" || word == "1" || word == "yes";
  }
  return fallback;
}
