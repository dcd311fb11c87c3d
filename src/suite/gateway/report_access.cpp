#include "suite/gateway/report_access.h"

#include <string>

#include "common/text.h"

namespace {

constexpr std::string_view kPlainKinds[] = {"expiring", "attendance"};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Query decoding as form data: "%xx" escapes and "+" for a blank.
std::string Decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

bool MentionsReportKind(std::string_view pair) {
  for (const std::string& form : {AsciiLower(pair), AsciiLower(Decoded(pair))}) {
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
