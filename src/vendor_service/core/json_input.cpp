/*
 * Parses request bodies and reads single members from them, throwing TRefusal with status 400 when
 * the shape is wrong, so handlers can use the results without further type checks.
 */
#include "vendor_service/core/json_input.h"

#include "common/json_limits.h"
#include "vendor_service/core/refusal.h"

TJson ParseBodyObject(std::string_view body) {
  std::optional<TJson> parsed = ParseJsonWithinDepth(body);
  if (!parsed || !parsed->is_object()) throw TRefusal(400, "Malformed JSON body.");
  return std::move(*parsed);
}

std::string TextField(const TJson& object, const char* name, std::size_t max_length) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) return {};
  if (!found->is_string()) throw TRefusal(400, std::string("\"") + name + "\" must be text.");
  // Taken by reference, so the length is checked before the text is copied for the caller.
  const std::string& text = found->get_ref<const std::string&>();
  if (text.size() > max_length) throw TRefusal(400, std::string("\"") + name + "\" is too long.");
  return text;
}

bool FlagField(const TJson& object, const char* name, bool fallback) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) return fallback;
  // There is no conversion: 1 and "true" are refused like other non-boolean values.
  if (!found->is_boolean()) throw TRefusal(400, std::string("\"") + name + "\" must be true or false.");
  return found->get<bool>();
}

// The indent of -1 keeps everything on one line, and non-ASCII characters are written as they are.
std::string DumpJson(const TJson& value) { return value.dump(-1, ' ', false, TJson::error_handler_t::replace); }
