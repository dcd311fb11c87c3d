#include "common/json_limits.h"

namespace {

using Json = nlohmann::ordered_json;

// Thrown from the parser's callback: the only way to make nlohmann's parser stop early.
struct TTooDeep {};

}  // namespace

std::optional<Json> ParseJsonWithinDepth(std::string_view text, int max_depth) {
  // The callback learns the depth of every array or object before the parser builds it: the outermost one
  // is reported at depth 0.
  const Json::parser_callback_t guard = [max_depth](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= max_depth) throw TTooDeep{};
    return true;
  };
  try {
    Json parsed = Json::parse(text, guard, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
  } catch (const TTooDeep&) {
    return std::nullopt;
  }
}
