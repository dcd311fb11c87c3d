// Reading a request's JSON body: the object itself, and the field readers with the lenient conversions
// the interface relies on (numbers sent as text, flags sent as numbers or words). What cannot be read takes
// the route's default, but a value the club's records could not hold is refused outright.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The body as a JSON object; nothing for a blank body, text that is not JSON, a JSON value that is not an
// object, or arrays and objects nested deeper than kMaxJsonDepth.
std::optional<nlohmann::ordered_json> ParseJsonObject(std::string_view body);

// A field the readers refuse: a list or object where one value belongs, a whole number outside the 32-bit
// range, a number that is not finite, or money beyond kMoneyCeiling. The club routes answer it as a bad
// body (400): storing a default in its place would record something the desk never asked for.
class TBadFieldValue : public std::runtime_error {
 public:
  explicit TBadFieldValue(const std::string& key);
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

// Each reader returns the fallback when the key is missing or null (keys match case-sensitively), and
// throws TBadFieldValue for a list or an object.
// A text as it is, a number or flag as its JSON text.
std::string JsonStr(const nlohmann::ordered_json& object, const std::string& key, const std::string& fallback);
// A number rounded half to even; a text trimmed and read as a decimal integer (the fallback when it is not
// one); true/false as 1/0. A value outside the 32-bit range, as a number or as digits, throws.
int JsonInt(const nlohmann::ordered_json& object, const std::string& key, int fallback);
// A number as it is; a text trimmed and read with "." as the decimal separator (the fallback when it is not a
// number); flags give the fallback. Infinity and NaN, as numbers or texts, throw.
double JsonFloat(const nlohmann::ordered_json& object, const std::string& key, double fallback);
// JsonFloat for an amount of money: beyond kMoneyCeiling either side of zero throws as well.
double JsonMoney(const nlohmann::ordered_json& object, const std::string& key, double fallback);
// A flag as it is; a number true unless zero; a text true exactly when it reads "true", "1" or "yes"
// (trimmed, any letter case), false for any other text.
bool JsonBool(const nlohmann::ordered_json& object, const std::string& key, bool fallback);
