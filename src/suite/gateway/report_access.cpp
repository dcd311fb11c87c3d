/*
 * Splits the raw query at "&" and looks for pairs that could choose the report. A pair that
 * mentions neither word is skipped, a doubtful one settles the answer as financial at once, and a
 * plain one is only noted until the whole query has been read.
 */
#include "suite/gateway/report_access.h"

#include <string>

#include "common/text.h"
#include "common/url_decode.h"

namespace {

constexpr std::string_view kPlainKinds[] = {"expiring", "attendance"};

bool MentionsReportKind(std::string_view pair) {
  // Checks the pair as sent and decoded, so "t%79pe=revenue" is noticed too: "%79" decodes to "y".
  for (const std::string& form : {AsciiLower(pair), AsciiLower(DecodeUrl(pair, true))}) {
    if (form.find("type") != std::string::npos || form.find("kind") != std::string::npos) return true;
  }
  return false;
}

// Letters only, so that no parser decodes or trims it into something else.
bool IsPlainKind(std::string_view value) {
  for (const char c : value) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  for (const std::string_view kind : kPlainKinds) {
    if (SameTextIgnoringCase(value, kind)) return true;
  }
  return false;
}

}  // namespace

bool MayBeFinancialReport(std::string_view raw_query, TReportUse use) {
  bool type_named = false;
  bool kind_named = false;
  while (!raw_query.empty()) {
    const std::size_t amp = raw_query.find('&');
    const std::string_view pair = raw_query.substr(0, amp);
    raw_query = amp == std::string_view::npos ? std::string_view() : raw_query.substr(amp + 1);
    if (!MentionsReportKind(pair)) continue;
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return true;
    const std::string_view name = pair.substr(0, equals);
    const std::string_view value = pair.substr(equals + 1);
    if (!IsPlainKind(value)) return true;
    // The name must match exactly, so "Type=expiring" counts as financial.
    if (name == "type") {
      type_named = true;
    } else if (name == "kind") {
      kind_named = true;
    } else {
      return true;
    }
  }
  // Without a "type" the export is the revenue report; a preview falls back on "kind".
  return !(type_named || (use == TReportUse::Preview && kind_named));
}
