/*
 * Parses the redirect list into prefix and replacement pairs and rewrites URLs with them. The
 * process-wide map is built from the environment by the first caller, and both the map and the
 * start-up line read that one copy.
 */
#include "suite/services/url_map.h"

#include <algorithm>
#include <iostream>

#include "common/text.h"
#include "platform/environment.h"

namespace {

constexpr const char* kUrlMapVariable = "ZEVARO_URL_MAP";

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // The text after the last comma is a part too, even when empty: "a," gives "a" and "", and
    // Parse drops the blank one.
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

struct TProcessUrlMap {
  bool configured = false;
  TUrlMap map;
};

const TProcessUrlMap& ReadProcessUrlMap() {
  // A function-local static is initialised once even when threads race for it, so later changes to
  // the environment have no effect.
  static const TProcessUrlMap process_map = [] {
    TProcessUrlMap read;
    const std::optional<std::string> text = EnvironmentValue(kUrlMapVariable);
    // Blank text counts as not set, but a lone "," counts as set: the map is then empty and the
    // start-up line reports 0 prefixes.
    read.configured = text && !Trim(*text).empty();
    if (!read.configured) return read;
    std::vector<std::string> ignored;
    read.map = TUrlMap::Parse(*text, &ignored);
    for (const std::string& entry : ignored) {
      std::cerr << "zevaro-fit: " << kUrlMapVariable << ": ignoring \"" << entry
                << "\" (expected PREFIX=REPLACEMENT with a non-empty prefix)" << std::endl;
    }
    return read;
  }();
  return process_map;
}

}  // namespace

TUrlMap TUrlMap::Parse(std::string_view text, std::vector<std::string>* ignored_entries) {
  TUrlMap parsed;
  for (std::string_view part : SplitAtCommas(text)) {
    const std::string entry = Trim(part);
    if (entry.empty()) continue;
    const std::size_t equals = entry.find('=');
    // An entry without "=" gets an empty prefix here, so the one test below rejects both kinds of
    // bad entry.
    const std::string prefix = equals == std::string::npos ? std::string() : Trim(entry.substr(0, equals));
    if (prefix.empty()) {
      if (ignored_entries != nullptr) ignored_entries->push_back(entry);
      continue;
    }
    // Only the first "=" splits, so "a=b=c" maps "a" to "b=c". An empty replacement is accepted
    // and simply strips the prefix.
    std::string replacement = Trim(entry.substr(equals + 1));
    auto same = std::find_if(parsed.entries_.begin(), parsed.entries_.end(),
                             [&](const TUrlMapEntry& existing) { return existing.prefix == prefix; });
    if (same != parsed.entries_.end()) {
      same->replacement = std::move(replacement);
    } else {
      parsed.entries_.push_back({prefix, std::move(replacement)});
    }
  }
  // Longest first, so the first match in Apply is the most specific one.
  std::stable_sort(parsed.entries_.begin(), parsed.entries_.end(),
                   [](const TUrlMapEntry& a, const TUrlMapEntry& b) { return a.prefix.size() > b.prefix.size(); });
  return parsed;
}

std::string TUrlMap::Apply(const std::string& url) const {
  for (const TUrlMapEntry& entry : entries_) {
    // One entry at most is applied and its result is not matched again. With "ab=X,abc=Y" the text
    // "abcd" becomes "Yd", since the longer prefix comes first.
    if (StartsWith(url, entry.prefix)) return entry.replacement + url.substr(entry.prefix.size());
  }
  return url;
}

const TUrlMap& ProcessUrlMap() { return ReadProcessUrlMap().map; }

std::optional<std::string> UrlMapStartupLine() {
  const TProcessUrlMap& process_map = ReadProcessUrlMap();
  if (!process_map.configured) return std::nullopt;
  return "[ZevaroCode] Outbound URL map: " + std::to_string(process_map.map.Size()) + " prefix(es) redirected";
}
