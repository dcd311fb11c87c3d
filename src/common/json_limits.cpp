#include "common/json_limits.h"

namespace {

using Json = nlohmann::ordered_json;

// Walks the text without building anything and stops at the first array or object past the limit. The
// library's callback parser could do the same while building, but it searches the enclosing array for a
// discarded element after every object it closes, which makes a long array of objects quadratic to read.
class TDepthCheck final : public nlohmann::json_sax<Json> {
 public:
  explicit TDepthCheck(int max_depth) : max_depth_(max_depth) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool key(string_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Open() { return ++depth_ <= max_depth_; }
  bool Close() {
    --depth_;
    return true;
  }

  int max_depth_;
  int depth_ = 0;
};

}  // namespace

std::optional<Json> ParseJsonWithinDepth(std::string_view text, int max_depth) {
  // Two passes, each linear: the check refuses a too-deep text before any of it is built, then the plain
  // parser builds the value.
  TDepthCheck check(max_depth);
  if (!Json::sax_parse(text, &check)) return std::nullopt;
  Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}
