#include "suite/backup/archive_document.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "suite/services/json_fields.h"

namespace {

constexpr auto kNone = std::string_view::npos;

// Thrown from the parser's callback: the only way to make nlohmann's parser stop early.
struct TTooDeep {};

// Printable ASCII other than the quote and the backslash: a JSON string of only these means exactly its
// characters, so the parser can be spared it without changing what the document says.
bool IsPlain(std::string_view text) {
  bool plain = true;
  for (const char c : text) plain &= c >= 0x20 && c < 0x7F && c != '\\';  // no early exit: the loop vectorises
  return plain;
}

// Where the string whose content starts at start ends (its closing quote), or kNone.
std::size_t StringEnd(std::string_view text, std::size_t start) {
  const std::size_t quote = text.find('"', start);
  const std::size_t escape = text.substr(0, quote).find('\\', start);
  if (escape == kNone) return quote;
  for (std::size_t at = escape; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;
    } else if (text[at] == '"') {
      return at;
    }
  }
  return kNone;
}

// Whether the string that ended just before at is an object's key.
bool IsKey(std::string_view text, std::size_t at) {
  const std::size_t next = text.find_first_not_of(" \t\r\n", at);
  return next != kNone && text[next] == ':';
}

// The contents of the long plain string values, in the text's order. Outside a string a quote can only open
// one, so this finds the same strings the parser does for as far as the text is JSON; past the first fault
// the parser stops anyway.
std::vector<std::string_view> LongPlainValues(std::string_view text, std::size_t min_length) {
  std::vector<std::string_view> found;
  std::size_t open = text.find('"');
  while (open != kNone) {
    const std::size_t start = open + 1;
    const std::size_t end = StringEnd(text, start);
    if (end == kNone) break;
    const std::string_view content = text.substr(start, end - start);
    if (content.size() >= min_length && IsPlain(content) && !IsKey(text, end + 1)) found.push_back(content);
    open = text.find('"', end + 1);
  }
  return found;
}

// How far the parse has come through the long values: the iterator counts those it skipped, the callback
// those it has been given.
struct TSkipProgress {
  std::vector<std::string_view> values;
  std::size_t skipped = 0;
  std::size_t handled = 0;
};

// The text as the parser is to read it: each long value's content jumped over, so the parser sees "".
class TSkippingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TSkippingIterator() = default;
  TSkippingIterator(const char* at, TSkipProgress* progress) : at_(at), progress_(progress) {}

  reference operator*() const { return *at_; }
  TSkippingIterator& operator++() {
    ++at_;
    if (progress_->skipped < progress_->values.size() && at_ == progress_->values[progress_->skipped].data()) {
      at_ += progress_->values[progress_->skipped++].size();
    }
    return *this;
  }
  TSkippingIterator operator++(int) {
    TSkippingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TSkippingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_ = nullptr;
  TSkipProgress* progress_ = nullptr;
};

}  // namespace

std::string_view TArchiveDocument::DataText(const TJson& entry) const {
  const TJson* data = FindMember(entry, "dataBase64");
  if (data == nullptr) return {};
  if (data->is_string()) return data->get_ref<const std::string&>();
  // Text never parses to a binary value, so one can only be the marker of a kept text.
  if (data->is_binary() && data->get_binary().has_subtype() && data->get_binary().subtype() < kept_texts.size()) {
    return kept_texts[data->get_binary().subtype()];
  }
  return {};
}

std::optional<TArchiveDocument> ParseArchiveDocument(std::string_view text, int max_depth,
                                                     std::size_t min_kept_length) {
  TSkipProgress progress{LongPlainValues(text, std::max<std::size_t>(min_kept_length, 1))};
  TArchiveDocument document;
  bool after_data_key = false;
  // The callback sees every event in order; a string value's event comes once its closing quote is read and
  // before anything after it, so when the iterator has skipped more values than were handled, this string
  // is the one just skipped.
  const TJson::parser_callback_t callback = [&](int depth, TJson::parse_event_t event, TJson& parsed) {
    const bool opens = event == TJson::parse_event_t::object_start || event == TJson::parse_event_t::array_start;
    if (opens && depth >= max_depth) throw TTooDeep{};
    const bool data_value = after_data_key;
    after_data_key = event == TJson::parse_event_t::key && parsed == "dataBase64";
    if (event == TJson::parse_event_t::value && progress.handled < progress.skipped) {
      const std::string_view value = progress.values[progress.handled++];
      if (data_value) {
        parsed = TJson::binary({}, document.kept_texts.size());
        document.kept_texts.push_back(value);
      } else {
        parsed = std::string(value);
      }
    }
    return true;
  };
  try {
    const TSkippingIterator end(text.data() + text.size(), &progress);
    document.root = TJson::parse(TSkippingIterator(text.data(), &progress), end, callback, /*allow_exceptions=*/false);
  } catch (const TTooDeep&) {
    return std::nullopt;
  }
  if (document.root.is_discarded()) return std::nullopt;
  return document;
}
