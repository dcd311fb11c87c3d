/*
 * Cuts text with one splitter at three levels: the target at "?", the query at "&" and each pair
 * at "=". ReadRequestTarget drops the fragment, decodes the first part as the path and hands the
 * second to ParseQueryText. Decoding comes after splitting, so an encoded separator stays inside
 * its name or value.
 */
#include "http/request_target.h"

#include <functional>
#include <set>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Calls part() for every piece of text between separators, trimmed of blanks and tabs; empty pieces are
// skipped, so "a??b" has the two parts "a" and "b".
void SplitSkippingEmpty(std::string_view text, char separator, const std::function<void(std::string_view)>& part) {
  std::size_t begin = 0;
  // When no separator is left, end is text.size(), so begin becomes one more than that and the
  // loop ends.
  while (begin <= text.size()) {
    std::size_t end = text.find(separator, begin);
    if (end == std::string_view::npos) end = text.size();
    std::size_t first = begin;
    std::size_t last = end;
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    if (first < last) part(text.substr(first, last - first));
    begin = end + 1;
  }
}

}  // namespace

void ParseQueryText(std::string_view query, THttpParams& params) {
  // Pairs are compared as sent, before decoding, so "a=1" and "a=%31" count as different.
  std::set<std::string_view> seen;
  SplitSkippingEmpty(query, '&', [&](std::string_view pair) {
    if (!seen.insert(pair).second) return;
    std::string_view name;
    std::string_view value;
    SplitSkippingEmpty(pair, '=', [&](std::string_view piece) {
      if (name.empty()) {
        name = piece;
      } else {
        // An empty piece does not get here, so "a=" leaves the value empty.
        value = piece;
      }
    });
    if (!name.empty()) params.emplace(DecodeUrl(name, true), DecodeUrl(value, true));
  });
}

bool ReadRequestTarget(std::string_view sent, THttpRequest& request) {
  request.target = std::string(sent.substr(0, sent.find('#')));
  request.path.clear();
  request.params.clear();
  int parts = 0;
  // A third part is only counted: the result is then false, although path and params are already
  // filled.
  SplitSkippingEmpty(request.target, '?', [&](std::string_view part) {
    if (parts == 0) request.path = DecodeUrl(part, false);
    if (parts == 1) ParseQueryText(part, request.params);
    ++parts;
  });
  return parts <= 2;
}
