#include "api/conditional_reply.h"

#include "api/http_replies.h"
#include "common/text.h"
#include "suite/services/sha256_hex.h"

namespace {

// "W/" marks a weak tag; for If-None-Match a weak tag matches the strong one with the same text.
std::string_view WithoutWeakMark(std::string_view tag) {
  if (tag.size() >= 2 && tag[0] == 'W' && tag[1] == '/') tag.remove_prefix(2);
  return tag;
}

}  // namespace

std::string StrongEntityTag(std::string_view body) { return '"' + Sha256Hex(body) + '"'; }

bool IfNoneMatchNames(std::string_view if_none_match, std::string_view tag) {
  // A tag's text is hexadecimal here and never holds a comma, so the list splits at every comma.
  while (!if_none_match.empty()) {
    const auto comma = if_none_match.find(',');
    const std::string item = Trim(if_none_match.substr(0, comma));
    if_none_match = comma == std::string_view::npos ? std::string_view{} : if_none_match.substr(comma + 1);
    if (item == "*" || WithoutWeakMark(item) == tag) return true;
  }
  return false;
}

void SendRevalidatedJson(std::string body, const THttpRequest& request, THttpResponse& response) {
  SendRevalidated(std::move(body), kJsonContentType, request, response);
}

void SendRevalidated(std::string body, const std::string& content_type, const THttpRequest& request,
                     THttpResponse& response) {
  const std::string tag = StrongEntityTag(body);
  bool client_holds_it = false;
  const auto [first, last] = request.headers.equal_range("If-None-Match");
  for (auto header = first; header != last && !client_holds_it; ++header) {
    client_holds_it = IfNoneMatchNames(header->second, tag);
  }
  if (client_holds_it) {
    response.status = 304;
    response.body.clear();
    response.headers.erase("Content-Type");
    response.set_header("Cache-Control", "no-cache");
  } else {
    SendText(std::move(body), content_type, 200, response, "");
  }
  response.set_header("ETag", tag);
}
