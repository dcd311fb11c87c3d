/*
 * Carries data between raw requests and typed values, and back into JSON replies. Query values are
 * found by scanning the undecoded text, and decoding comes after the split, so an encoded "&"
 * cannot cut a value short. Bodies are parsed within a depth limit and end up as an object
 * whatever was sent, which lets handlers go straight to the field readers. Those never fail on a
 * wrong type but give the caller's fallback.
 */
#include "suite/gateway/route_io.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "common/json_limits.h"
#include "common/url_decode.h"
#include "platform/loopback_address.h"
#include "suite/services/suite_text.h"

std::string QueryValue(std::string_view raw_query, std::string_view name) {
  while (!raw_query.empty()) {
    const std::size_t amp = raw_query.find('&');
    const std::string_view pair = raw_query.substr(0, amp);
    const std::size_t equals = pair.find('=');
    // With no "=", equals is npos and substr takes the whole pair, so a bare "token" still matches
    // its name and yields an empty value.
    const std::string_view pair_name = pair.substr(0, equals);
    if (SameTextIgnoringCase(pair_name, name)) {
      return equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1));
    }
    if (amp == std::string_view::npos) break;
    raw_query.remove_prefix(amp + 1);
  }
  return "";
}

std::string DecodedQueryValue(const TSuiteRequest& request, std::string_view name) {
  return DecodeUrl(QueryValue(request.query, name), /*plus_as_space=*/true);
}

bool FromThisPc(const TSuiteRequest& request) { return IsLoopbackAddress(request.remote_address); }

TJson ParseBodyObject(std::string_view body, bool* not_an_object) {
  if (not_an_object != nullptr) *not_an_object = false;
  const std::string trimmed = Trim(body);
  if (trimmed.empty()) return TJson::object();
  std::optional<TJson> parsed = ParseJsonWithinDepth(trimmed);
  if (!parsed || !parsed->is_object()) {
    if (not_an_object != nullptr) *not_an_object = true;
    return TJson::object();
  }
  return std::move(*parsed);
}

namespace {

const TJson* Field(const TJson& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

bool JsonFlag(const TJson& object, std::string_view key, bool fallback) {
  const TJson* value = Field(object, key);
  return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

std::string JsonText(const TJson& object, std::string_view key, const std::string& fallback) {
  const TJson* value = Field(object, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : fallback;
}

long long JsonInteger(const TJson& object, std::string_view key, long long fallback) {
  const TJson* value = Field(object, key);
  if (value == nullptr || !value->is_number()) return fallback;
  if (value->is_number_float()) {
    const double number = value->get<double>();
    // The limit keeps llround within range. It applies to fractional or exponent forms only: 2.5
    // becomes 3 and 3e9 gives the fallback, while the plain integer 3000000000 is returned as it
    // is.
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<int>::max())) {
      return fallback;
    }
    return std::llround(number);
  }
  if (value->is_number_unsigned()) {
    const auto number = value->get<unsigned long long>();
    // A number above the largest long long would turn negative in the cast, so it gives the
    // fallback.
    return number > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
               ? fallback
               : static_cast<long long>(number);
  }
  return value->get<long long>();
}

void SetJsonReply(TSuiteReply& reply, int status, const TJson& body) {
  reply.status = status;
  reply.content_type = "application/json; charset=utf-8";
  // Compact output. Text that is not valid UTF-8 gets replacement characters; with the default
  // handler dump would throw and the whole reply would be lost over one bad name.
  reply.body = body.dump(-1, ' ', false, TJson::error_handler_t::replace);
}

TJson ErrorEnvelope(std::string_view message) {
  TJson body = TJson::object();
  body["ok"] = false;
  body["error"] = message;
  return body;
}

TJson FlaggedErrorEnvelope(std::string_view flag_key, std::string_view message) {
  TJson body = TJson::object();
  body["ok"] = false;
  body[std::string(flag_key)] = true;
  body["error"] = message;
  return body;
}
