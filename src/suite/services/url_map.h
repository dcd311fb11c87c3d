// Outbound URL prefixes redirected elsewhere, so a test run (or a staging desk) can point the vendor service
// and the providers at local stand-ins without a build of its own. ZEVARO_URL_MAP holds comma-separated
// "PREFIX=REPLACEMENT" pairs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TUrlMapEntry {
  std::string prefix;
  std::string replacement;
};

class TUrlMap {
 public:
  TUrlMap() = default;

  // Each entry is split at its first "=" and both sides are trimmed. Blank entries (a trailing comma) are
  // skipped quietly; an entry without "=" or with an empty prefix is skipped and, when ignored_entries is
  // given, added to it as written. The same prefix given twice keeps the later replacement.
  static TUrlMap Parse(std::string_view text, std::vector<std::string>* ignored_entries = nullptr);

  // The URL with its longest listed prefix replaced; unchanged when no prefix matches.
  std::string Apply(const std::string& url) const;

  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  // Longest prefix first.
  const std::vector<TUrlMapEntry>& Entries() const { return entries_; }

 private:
  std::vector<TUrlMapEntry> entries_;
};

// The map of this process, read from ZEVARO_URL_MAP on first use and kept; ignored entries are reported on
// stderr then, once.
const TUrlMap& ProcessUrlMap();

// The start-up line that says outbound requests are redirected; nothing when ZEVARO_URL_MAP is not set.
std::optional<std::string> UrlMapStartupLine();
